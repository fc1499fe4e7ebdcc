#include "common/CountedRenames.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "store/BookRemoval.h"
#include "store/ChangeJournal.h"
#include "store/NewProject.h"
#include "store/ProjectLock.h"
#include "store/mCommon.h"
#include "support/OtherHolder.h"
#include "support/StoreFixture.h"

#include <QSysInfo>
#include <QtTest>

namespace {

using Snapshot = QMap<QString, QByteArray>;
using ProjectFiles::snapshotWithFolders;

const QString Deleted = QStringLiteral("The last change of the project (Deleting the book) was interrupted before it was "
                                       "complete. It has been finished now.");

// An empty book, as Insert Book makes it: "Manual.vlp" with English and German.
QString insertBook(const QTemporaryDir &folder)
{
    cBook book = StoreFixture::newBook({QStringLiteral("German")}, {QStringLiteral("de")});
    book.setProjectFile(folder.filePath(QStringLiteral("Manual.vlp")));
    NewProject::write(book);
    return book.ProjectFile();
}

QString removeBook(const QString &projectFile)
{
    ScopedScriptedDialogs script;
    return BookRemoval::remove(projectFile);
}

// Takes the last file of the journal's change (the project file) aside by
// hand, as the change's last rename does: a run killed after it leaves its
// journal behind the project file it removed.
void takeLastAside(const QString &projectFile)
{
    const QString journal = QString::fromUtf8(TestSupport::readAll(ChangeJournal::pathFor(projectFile)));
    const QStringList last = journal.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^file\t"))).last().split(QLatin1Char('\t'));
    const QString folder = QFileInfo(projectFile).absolutePath() + QLatin1Char('/');
    QCOMPARE(folder + last.at(1), projectFile);
    QVERIFY(QFile::rename(projectFile, folder + last.at(3)));
}

} // namespace

// Delete Book removes the book's files and what Insert Book made for it as
// one change through the journal; a run killed between its removals leaves
// the project whole, or the next open (or the next Insert Book of the name,
// once the project file is gone) completes it. Insert Book of the same name
// works again afterwards.
class tst_bookremoval : public QObject
{
    Q_OBJECT

    Snapshot m_made; // the new book as Insert Book leaves it
    int m_renames = 0;

private slots:
    void initTestCase()
    {
        mCommon::CurrentLanguage = QStringLiteral("en");
        QTemporaryDir folder;
        const QString projectFile = insertBook(folder);
        m_made = snapshotWithFolders(folder.path());
        const ChangeStates states = CountedRenames::reference([&] { return snapshotWithFolders(folder.path()); },
                                                              [&] { return removeBook(projectFile).isEmpty(); });
        QCOMPARE(states.before, m_made);
        // Nothing of it is left.
        QCOMPARE(states.after, Snapshot());
        // The journal, the book file, the two language folders, the image folder, the project folder, the project file.
        m_renames = states.renames;
        QCOMPARE(m_renames, 7);
        insertBook(folder);
        QCOMPARE(snapshotWithFolders(folder.path()), m_made);
    }

    void killedAtEveryRename_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("lastAside");
        for (int stopAt = 1; stopAt <= m_renames; ++stopAt)
            QTest::addRow("killed at rename %d", stopAt) << stopAt << false;
        QTest::newRow("killed after its last rename") << m_renames << true;
    }

    // Before the journal is in place nothing has changed; after, the next
    // open completes the deletion, says so, and opens nothing. Once the
    // project file is gone there is nothing to open: the next Insert Book of
    // the name clears what is left. Either way Insert Book of the name makes
    // the same new book again.
    void killedAtEveryRename()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, lastAside);
        QTemporaryDir folder;
        const QString projectFile = insertBook(folder);
        QVERIFY(CountedRenames::killedAt(stopAt, [&] { BookRemoval::remove(projectFile); }));
        if (lastAside)
            takeLastAside(projectFile);
        ScopedScriptedDialogs script;
        if (!lastAside) {
            QCOMPARE(mCommon::MayOpenProject(projectFile), stopAt == 1);
            QCOMPARE(script.messages(), stopAt == 1 ? QStringList() : QStringList{Deleted});
            QCOMPARE(snapshotWithFolders(folder.path()), stopAt == 1 ? m_made : Snapshot());
        }
        if (QFile::exists(projectFile))
            return;
        insertBook(folder);
        QCOMPARE(snapshotWithFolders(folder.path()), m_made);
    }

    // A folder Insert Book made stays while it holds more than Insert Book
    // put there: the user's own files are never removed with the book.
    void keepsFoldersHoldingMore_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a picture in a language folder")
            << "Manual/img/de/logo.png" << QStringList{QStringLiteral("Manual/"), QStringLiteral("Manual/img/"),
                                                         QStringLiteral("Manual/img/de/"), QStringLiteral("Manual/img/de/logo.png")};
        QTest::newRow("a hidden file in the image folder")
            << "Manual/img/.notes" << QStringList{QStringLiteral("Manual/"), QStringLiteral("Manual/img/"),
                                                    QStringLiteral("Manual/img/.notes")};
        QTest::newRow("a file in the project folder")
            << "Manual/chapter1.xml" << QStringList{QStringLiteral("Manual/"), QStringLiteral("Manual/chapter1.xml")};
    }
    void keepsFoldersHoldingMore()
    {
        QFETCH(QString, own);
        QFETCH(QStringList, kept);
        QTemporaryDir folder;
        const QString projectFile = insertBook(folder);
        QVERIFY(TestSupport::writeAll(folder.filePath(own), "own"));
        QCOMPARE(removeBook(projectFile), QString());
        QCOMPARE(snapshotWithFolders(folder.path()).keys(), kept);
    }

    // Another program holds the project, as its slot tells, whatever process
    // number it names: the book stays, and the refusal names the program.
    void refusedWhileAnotherProgramHoldsIt()
    {
        QTemporaryDir folder;
        const QString projectFile = insertBook(folder);
        OtherHolder other(projectFile, QStringLiteral("Translator"));
        const QString refusal = QStringLiteral("The book can not be deleted: another program uses the project.\r\n\r\n"
                                               "Translator (process %1) on computer %2")
                                    .arg(other.pid())
                                    .arg(QSysInfo::machineHostName());
        QCOMPARE(BookRemoval::heldElsewhere(projectFile), refusal);
        QCOMPARE(removeBook(projectFile), refusal);
        QVERIFY(QFile::exists(projectFile));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("Manual/book.xml"))));
        QVERIFY(!QFile::exists(ChangeJournal::pathFor(projectFile)));
        other.close();
        QCOMPARE(BookRemoval::heldElsewhere(projectFile), QString());
        QCOMPARE(snapshotWithFolders(folder.path()), m_made);
    }

    // An entry of an earlier version (no slot to judge it by) names a holder
    // that may still run: the book stays, and the refusal names it.
    void refusedWhileAnEarlierVersionMayHoldIt()
    {
        QTemporaryDir folder;
        const QString projectFile = insertBook(folder);
        QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(projectFile), "holder\t4242\telsewhere.example\tTranslator\t\n"));
        const Snapshot before = snapshotWithFolders(folder.path());
        const QString refusal = QStringLiteral("The book can not be deleted: another program uses the project.\r\n\r\n"
                                               "Translator (process 4242) on computer elsewhere.example");
        QCOMPARE(BookRemoval::heldElsewhere(projectFile), refusal);
        QCOMPARE(removeBook(projectFile), refusal);
        QCOMPARE(snapshotWithFolders(folder.path()), before);
    }

    // A book file the project file names outside the project: up the
    // folders or through a link in the project folder, which no project
    // file that loads names, so nothing goes; or a link in the project
    // folder that leads out of it, which stays with what it leads to, while
    // the project's own files go.
    void bookFileOutsideStays_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("removed"); // the project file
        QTest::newRow("parent folder") << QStringLiteral("../victim.xml") << false;
        QTest::newRow("through a link") << QStringLiteral("linked/victim.xml") << false;
        QTest::newRow("a linked file") << QStringLiteral("link.xml") << true;
    }

    void bookFileOutsideStays()
    {
        QFETCH(QString, named);
        QFETCH(bool, removed);
        QTemporaryDir folder;
        QTemporaryDir outside;
        const QString projectFile = insertBook(folder);
        const QString victim = named.startsWith(QStringLiteral("../")) ? folder.filePath(QStringLiteral("victim.xml"))
                                                                        : outside.filePath(QStringLiteral("victim.xml"));
        QVERIFY(TestSupport::writeAll(victim, "the user's own"));
        QVERIFY(QFile::link(outside.path(), folder.filePath(QStringLiteral("Manual/linked"))));
        const QString link = folder.filePath(QStringLiteral("Manual/link.xml"));
        QVERIFY(QFile::link(victim, link));
        QString project = ProjectFiles::utf16Text(projectFile);
        project.replace(QStringLiteral("<book>book.xml</book>"), QStringLiteral("<book>%1</book>").arg(named));
        QVERIFY(TestSupport::writeAll(projectFile, ProjectFiles::utf16Bytes(project)));
        QCOMPARE(removeBook(projectFile), QString());
        QCOMPARE(TestSupport::readAll(victim), QByteArray("the user's own"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo::exists(projectFile), !removed);
    }

    // A chapter in the project file's list by the time of the removal keeps the book.
    void refusedWithAChapter()
    {
        QTemporaryDir folder;
        const QString projectFile = insertBook(folder);
        QString project = ProjectFiles::utf16Text(projectFile);
        project.replace(QStringLiteral("</book>"),
                        QStringLiteral("</book><chapter><title>A</title><id>chapter1</id><file>chapter1.xml</file></chapter>"));
        QVERIFY(TestSupport::writeAll(projectFile, ProjectFiles::utf16Bytes(project)));
        const Snapshot before = snapshotWithFolders(folder.path());
        QCOMPARE(removeBook(projectFile), QStringLiteral("Book is not empty and may be not deleted!"));
        QCOMPARE(snapshotWithFolders(folder.path()), before);
    }
};

QTEST_MAIN(tst_bookremoval)
#include "tst_bookremoval.moc"
