#include "platform/sys/ProcessMemory.h"

#include <QByteArray>
#include <QtTest>
#include <malloc.h>

class tst_ProcessMemory : public QObject
{
    Q_OBJECT

private slots:
    void freedChapterSizedBlockStaysWithTheProcess();
};

// A block of a large chapter's size, once freed, is there for the next
// one instead of going back to the system.
void tst_ProcessMemory::freedChapterSizedBlockStaysWithTheProcess()
{
    ProcessMemory::keepLargeBlocks();
    constexpr qsizetype size = 8 * 1024 * 1024;
    const size_t freeBefore = mallinfo2().fordblks;
    {
        QByteArray block(size, 'x');
        QCOMPARE(block.at(size - 1), 'x');
    }
    QVERIFY(mallinfo2().fordblks >= freeBefore + size);
}

QTEST_GUILESS_MAIN(tst_ProcessMemory)
#include "tst_processmemory.moc"
