#include "support/SecondProcess.h"
#include "common/CountedRenames.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"

#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/FileReplace.h"
#include "store/ProjectWatch.h"
#include "store/StagedRewrite.h"
#include "store/cProject.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The file written again, as every writer writes: a new file renamed over it.
bool rewritten(const QString &path, const QByteArray &bytes)
{
    return FileReplace::replace(path, bytes);
}

bool rewritten(const QString &path)
{
    return rewritten(path, TestSupport::readAll(path));
}

// Another program writes the file, its bytes replaced by bytes (by the same bytes without).
bool rewrittenElsewhere(const QString &path, const QByteArray &bytes = {})
{
    const QByteArray text = bytes.isNull() ? TestSupport::readAll(path) : bytes;
    SecondProcess other([&](const SecondProcess::Ready &) {
        return rewritten(path, text) ? QByteArrayLiteral("done") : QByteArray();
    });
    other.start();
    return other.answer() == "done";
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The text of a recorded content, as a handler of it is given it.
QString textOf(const SaxRecording &content)
{
    struct Text : SaxContentHandler, SaxLexicalHandler
    {
        QString text;
        void characters(QStringView chars) override { text += chars; }
    } handler;
    content.replay(handler, handler);
    return handler.text;
}

} // namespace

// Which of a project's files another program changed since a window read
// them, and the read of those alone.
class tst_projectwatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    cProject m_project;
    ProjectWatch m_watch;

    QString projectFile() const { return m_folder->filePath(QStringLiteral("Sample.vlp")); }
    QString file(const QString &name) const
    {
        return name == QLatin1String("project") ? projectFile() : m_folder->filePath(QStringLiteral("Sample/") + name);
    }
    // What the window shows: every chapter.
    static bool everyChapter(const QString &) { return true; }
    ProjectWatch::Read readChanges() { return m_watch.readChanges(m_project, everyChapter); }

    static void files()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("change");
        QTest::newRow("project file") << QStringLiteral("project") << int(ProjectWatch::ProjectFile);
        QTest::newRow("book file") << QStringLiteral("book.xml") << int(ProjectWatch::BookFiles);
        QTest::newRow("chapter file") << QStringLiteral("chapter2.xml") << int(ProjectWatch::BookFiles);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_folder->path()));
        QVERIFY(m_project.Load(projectFile()));
        m_watch.follow(projectFile());
        m_watch.seeProject();
        m_watch.seeBook(ProjectWatch::bookFiles(m_project));
        QCOMPARE(m_watch.changes(), 0);
    }

    void cleanup()
    {
        m_watch.stop();
        ProjectWatch::setWatchLimit(-1);
    }

    // Another program's change of two files (a chapter file, then the
    // project file) killed at any of its steps: the window's next read
    // finishes it, or finds it undone, first; it never shows one file new
    // and the other old.
    void halfAChangeIsNeverShown_data()
    {
        QTest::addColumn<int>("stopAt");
        // The journal, each file kept aside and replaced.
        for (int stopAt = 1; stopAt <= 5; ++stopAt)
            QTest::addRow("killed at rename %d", stopAt) << stopAt;
    }

    void halfAChangeIsNeverShown()
    {
        QFETCH(int, stopAt);
        const QString chapter = file(QStringLiteral("chapter2.xml"));
        const QString chapterText = ProjectFiles::utf16Text(chapter);
        const QString projectText = ProjectFiles::utf16Text(projectFile());
        QVERIFY(chapterText.contains(u"</chapter>"_s) && projectText.contains(u"</languages>"_s));
        QVERIFY(CountedRenames::killedAt(stopAt, [&] {
            StagedRewrite change(projectFile(), QStringLiteral("Adding French"));
            if (change.stage(chapter, QString(chapterText).replace(u"</chapter>"_s, u"<!-- changed --></chapter>"_s)) == WorkFile::Staged
                && change.stage(projectFile(), QString(projectText).replace(u"</languages>"_s,
                                                                             u"<language><name>French</name><abrev>fr</abrev></language></languages>"_s))
                       == WorkFile::Staged)
                change.commit();
        }));
        ScopedScriptedDialogs script;
        const ProjectWatch::Read read = readChanges();
        const bool chapterNew = QString::fromUtf16(reinterpret_cast<const char16_t *>(read.chapters.value(u"chapter2"_s).bytes.constData()),
                                                   read.chapters.value(u"chapter2"_s).bytes.size() / 2)
                                    .contains(u"<!-- changed -->"_s);
        const bool projectNew = !m_project.getLanguageName(u"fr"_s).isEmpty();
        QCOMPARE(chapterNew, projectNew);
        QCOMPARE(chapterNew, stopAt > 1);
    }

    void bookFilesAreTheBookAndItsChapters()
    {
        const QStringList files = ProjectWatch::bookFiles(m_project);
        QCOMPARE(files.first(), file(QStringLiteral("book.xml")));
        QCOMPARE(sorted(files.mid(1)), (QStringList{file(QStringLiteral("chapter1.xml")), file(QStringLiteral("chapter2.xml")),
                                                    file(QStringLiteral("chapter3.xml"))}));
        QCOMPARE(m_watch.bookFilesRead(), files);
    }

    // This program's own writes are shown already: however many, they are no change.
    void ownWritesCountAsRead_data() { files(); }
    void ownWritesCountAsRead()
    {
        QFETCH(QString, which);
        for (int round = 0; round < 3; ++round)
            QVERIFY(rewritten(file(which)));
        QCOMPARE(m_watch.changes(), 0);
    }

    // Another program's write is reported, and again after the window read
    // the file anew: the watcher follows the file that took the path.
    void othersWritesAreReported_data() { files(); }
    void othersWritesAreReported()
    {
        QFETCH(QString, which);
        QFETCH(int, change);
        QSignalSpy reported(&m_watch, &ProjectWatch::changed);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(rewrittenElsewhere(file(which)));
            QVERIFY(reported.wait(TestSupport::FollowLimit));
            QCOMPARE(m_watch.changes(), change);
            // Asked again, the file is still not read.
            QCOMPARE(m_watch.changes(), change);
            QCOMPARE(readChanges().changes, change);
            QCOMPARE(m_watch.changes(), 0);
            reported.clear();
        }
    }

    // An own write over another program's keeps the other's change reported:
    // what it put in the file is not on view.
    void ownWriteOverOthersIsReported_data() { files(); }
    void ownWriteOverOthersIsReported()
    {
        QFETCH(QString, which);
        QFETCH(int, change);
        QVERIFY(rewrittenElsewhere(file(which)));
        QVERIFY(rewritten(file(which)));
        QCOMPARE(m_watch.changes(), change);
    }

    void readsOnlyWhatChanged_data()
    {
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("chaptersRead");
        QTest::newRow("the project file") << QStringList{u"project"_s} << int(ProjectWatch::ProjectFile) << QStringList();
        QTest::newRow("one chapter") << QStringList{u"chapter2.xml"_s} << int(ProjectWatch::BookFiles) << QStringList{u"chapter2"_s};
        QTest::newRow("two chapters") << QStringList{u"chapter1.xml"_s, u"chapter3.xml"_s} << int(ProjectWatch::BookFiles)
                                      << QStringList{u"chapter1"_s, u"chapter3"_s};
        QTest::newRow("the book file") << QStringList{u"book.xml"_s} << int(ProjectWatch::BookFiles) << QStringList();
        QTest::newRow("everything") << QStringList{u"project"_s, u"book.xml"_s, u"chapter2.xml"_s}
                                    << int(ProjectWatch::ProjectFile | ProjectWatch::BookFiles) << QStringList{u"chapter2"_s};
    }

    // Only the files another program changed are read, with the book file
    // whenever one of the book's files changed: the chapters by their
    // entities, as they are now.
    void readsOnlyWhatChanged()
    {
        QFETCH(QStringList, changed);
        QFETCH(int, change);
        QFETCH(QStringList, chaptersRead);
        for (const QString &which : std::as_const(changed))
            QVERIFY(rewrittenElsewhere(file(which)));
        const ProjectWatch::Read read = readChanges();
        QCOMPARE(read.changes, change);
        QCOMPARE(sorted(read.chapters.keys()), chaptersRead);
        for (const QString &chapter : std::as_const(chaptersRead)) {
            QCOMPARE(read.chapters.value(chapter).path, file(chapter + QStringLiteral(".xml")));
            QCOMPARE(read.chapters.value(chapter).bytes, TestSupport::readAll(file(chapter + QStringLiteral(".xml"))));
        }
        const bool book = change & ProjectWatch::BookFiles;
        QCOMPARE(read.bookFile, book ? file(QStringLiteral("book.xml")) : QString());
        BookChapters now;
        QVERIFY(now.read(TestSupport::readAll(file(QStringLiteral("book.xml"))), file(QStringLiteral("book.xml"))));
        QCOMPARE(textOf(read.bookContent), book ? textOf(now) : QString());
        QCOMPARE(m_watch.changes(), 0);
        QCOMPARE(readChanges().changes, 0);
    }

    // Every read of the book's files brings the book file's content as the
    // file is now: kept while only chapters change, read anew once it changed.
    void bookContentIsTheBookFileNow()
    {
        const QString book = file(u"book.xml"_s);
        QVERIFY(rewrittenElsewhere(file(u"chapter2.xml"_s)));
        QVERIFY(textOf(readChanges().bookContent).contains(u"HomeLedger Help"_s));
        QVERIFY(rewrittenElsewhere(book, ProjectFiles::utf16Bytes(ProjectFiles::utf16Text(book).replace(u"HomeLedger Help"_s, u"Ledger Book"_s))));
        QString text = textOf(readChanges().bookContent);
        QVERIFY2(text.contains(u"Ledger Book"_s) && !text.contains(u"HomeLedger Help"_s), qPrintable(text));
        QVERIFY(rewrittenElsewhere(file(u"chapter1.xml"_s)));
        text = textOf(readChanges().bookContent);
        QVERIFY2(text.contains(u"Ledger Book"_s) && !text.contains(u"HomeLedger Help"_s), qPrintable(text));
    }

    // A chapter the book names anew is read, though it was never seen; so is
    // one the window does not show, and every chapter of a book forgotten.
    void chaptersNotOnViewAreRead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("chaptersRead");
        QTest::newRow("a chapter added") << QStringLiteral("added") << QStringList{u"chapter4"_s};
        QTest::newRow("a chapter not shown") << QStringLiteral("not shown") << QStringList{u"chapter1"_s};
        QTest::newRow("the book forgotten") << QStringLiteral("forgotten")
                                            << QStringList{u"chapter1"_s, u"chapter2"_s, u"chapter3"_s};
    }
    void chaptersNotOnViewAreRead()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, chaptersRead);
        const QString book = file(QStringLiteral("book.xml"));
        if (how == QLatin1String("added")) {
            QString text = ProjectFiles::utf16Text(book);
            text.replace(QStringLiteral("]>"), QStringLiteral("<!ENTITY chapter4 SYSTEM \"chapter4.xml\">]>"));
            text.replace(QStringLiteral("&chapter3;"), QStringLiteral("&chapter3;&chapter4;"));
            QVERIFY(rewrittenElsewhere(file(QStringLiteral("chapter4.xml")),
                                       ProjectFiles::utf16Bytes(QStringLiteral("<chapter><title lang=\"en\">Appendix</title></chapter>"))));
            QVERIFY(rewrittenElsewhere(book, ProjectFiles::utf16Bytes(text)));
        } else if (how == QLatin1String("not shown")) {
            QVERIFY(rewrittenElsewhere(book));
        } else {
            m_watch.forgetBook();
        }
        const ProjectWatch::Read read = m_watch.readChanges(m_project, [&how](const QString &chapter) {
            return how != QLatin1String("not shown") || chapter != QLatin1String("chapter1");
        });
        QCOMPARE(read.changes, int(ProjectWatch::BookFiles));
        QCOMPARE(sorted(read.chapters.keys()), chaptersRead);
        QCOMPARE(m_watch.changes(), 0);
        QVERIFY(m_watch.bookFilesRead().contains(file(chaptersRead.last() + QStringLiteral(".xml"))));
    }

    // The lock is held while the bytes are read, never while anything is parsed.
    void nothingIsParsedUnderTheLock()
    {
        QVERIFY(rewrittenElsewhere(projectFile()));
        QVERIFY(rewrittenElsewhere(file(QStringLiteral("book.xml"))));
        bool asked = false;
        bool underLock = false;
        const ProjectWatch::Read read = m_watch.readChanges(m_project, [&](const QString &) {
            asked = true;
            underLock = underLock || ExclusiveFileLock::anyHeld();
            return true;
        });
        QCOMPARE(read.changes, int(ProjectWatch::ProjectFile | ProjectWatch::BookFiles));
        QVERIFY(asked);
        QVERIFY(!underLock);
    }

    // Another program's project file is what the project answers from then on.
    void projectReadFromItsBytes()
    {
        QString text = ProjectFiles::utf16Text(projectFile());
        QVERIFY(text.contains(QStringLiteral("</languages>")));
        text.replace(QStringLiteral("</languages>"), QStringLiteral("<language><name>French</name><abrev>fr</abrev></language></languages>"));
        QVERIFY(rewrittenElsewhere(projectFile(), ProjectFiles::utf16Bytes(text)));
        QCOMPARE(m_project.getLanguageName(QStringLiteral("fr")), QString());
        QCOMPARE(readChanges().changes, int(ProjectWatch::ProjectFile));
        QCOMPARE(m_project.getLanguageName(QStringLiteral("fr")), QStringLiteral("French"));
    }

    // A book that does not parse is told once the files' lock is let go; the
    // window keeps what it shows, and the files count as read.
    void unreadableBookIsTold()
    {
        QVERIFY(rewrittenElsewhere(file(QStringLiteral("book.xml")), ProjectFiles::utf16Bytes(QStringLiteral("<book><title"))));
        ScopedScriptedDialogs script;
        const ProjectWatch::Read read = readChanges();
        QCOMPARE(read.changes, 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(m_watch.changes(), 0);
    }

    // Where the system takes no more watches, the stamps are looked at on a
    // timer: another program's change is reported all the same.
    void refusedWatchesArePolled_data() { files(); }
    void refusedWatchesArePolled()
    {
        QFETCH(QString, which);
        QFETCH(int, change);
        QVERIFY(!m_watch.polling());
        ProjectWatch::setWatchLimit(0);
        m_watch.follow(projectFile());
        m_watch.seeProject();
        m_watch.seeBook(ProjectWatch::bookFiles(m_project));
        QVERIFY(m_watch.polling());
        QSignalSpy reported(&m_watch, &ProjectWatch::changed);
        QVERIFY(rewrittenElsewhere(file(which)));
        WAIT_VERIFY(!reported.isEmpty(), TestSupport::FollowLimit);
        QCOMPARE(m_watch.changes(), change);
    }
};

QTEST_MAIN(tst_projectwatch)
#include "tst_projectwatch.moc"
