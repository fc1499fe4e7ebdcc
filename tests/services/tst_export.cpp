// "Export" on a copy of the sample: the lock, the numbered chapter files and
// the package are one change, also when the run is cut short.
#include "common/ChildAsUser.h"
#include "common/CountedRenames.h"
#include "common/FailingRename.h"
#include "common/FullDisk.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/zip/ZipArchive.h"
#include "services/frmExport.h"
#include "store/ChangeJournal.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "support/SampleCopy.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The sample without translation identifiers, open.
struct ExportCopy
{
    SampleCopy sample;
    cProject project;
    bool ready = false;

    ExportCopy()
    {
        ready = sample.copied() && ProjectFiles::removeTransIds(sample.projectFolder()) && project.Load(sample.projectFile());
    }

    QString package() const { return QFileInfo(sample.root() + u"/package.zip"_s).absoluteFilePath(); }
    QMap<QString, QByteArray> state() const { return ProjectFiles::snapshot(sample.root()); }

    // The export shown, script answering its questions; the dialog's result.
    int show(ScriptedDialogs &script)
    {
        frmExport form;
        form.SetProject(project);
        return script.showModal(form);
    }

    // The export answered: Yes to the unfinished topics, no comment, the
    // package beside the project file. Whether it went through.
    bool run()
    {
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes).type(QString()).chooseSaveFile(package());
        return show(script) == QDialog::Accepted;
    }
};

// The one message a failed export shows after the question about the
// unfinished topics, which the script answers Yes.
const QString UnfinishedTopics = u"English language includes 12 uncompleted topics! Export project anyway?"_s;


const QString Interrupted = u"The last change of the project (Export) was interrupted before it was complete."_s;

} // namespace

class tst_export : public QObject
{
    Q_OBJECT

    // The export run to its end: the project before and after.
    ChangeStates m_export;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A project folder its user may not write, as nobody, whom the folder
    // mode binds: the message names the file, the system's reason and that
    // nothing has been changed; no package is made.
    void readOnlyFolderChangesNothing()
    {
        if (ChildAsUser::handedTo(ChildAsUser::nobody()))
            return; // the child's verdict is the row's
        ExportCopy copy;
        QVERIFY(copy.ready);
        const QString folder = copy.sample.projectFolder();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const auto before = copy.state();
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes).type(QString()).chooseSaveFile(copy.package());
        const int shown = copy.show(script);
        const auto after = copy.state();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(shown, int(QDialog::Rejected));
        const QStringList failed = script.messages().filter(QRegularExpression(u"^Error! Export was not successfull!"_s));
        QCOMPARE(failed.size(), 1);
        QVERIFY2(QRegularExpression(u"^Error! Export was not successfull!\r\n\r\n[^\r]*Cannot write "_s + QRegularExpression::escape(folder)
                                    + u"\\S+: Permission denied\r\n\r\nNothing has been changed\\.$"_s)
                     .match(failed.first())
                     .hasMatch(),
                 qPrintable(failed.first()));
        QCOMPARE(after, before);
        QVERIFY(!QFileInfo::exists(copy.package()));
    }
    void init() { mCommon::CurrentLanguage = u"en"_s; }
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // The package not written: the user hears of it once, from the
    // archive dialog when it failed there, and the project is as it was,
    // neither locked nor numbered.
    void packageNotWritten_data()
    {
        QTest::addColumn<QString>("target"); // the package chosen; "" cancels
        QTest::addColumn<bool>("unfinishedChange"); // another program's change cut short
        QTest::addColumn<QString>("message"); // a pattern; @ROOT@ the copy's folder
        QTest::newRow("save dialog cancelled")
            << QString() << false << u"^Error! Export was not successfull!\r\n\r\nNothing has been changed\\.$"_s;
        QTest::newRow("package folder missing")
            << u"@ROOT@/missing/package.zip"_s << false
            << u"^Error! Backup was not created!\r\n\r\n[^\r]*@ROOT@/missing/package\\.zip[^\r]*\r\n\r\nNothing has been changed\\.$"_s;
        QTest::newRow("unfinished change of the project")
            << u"@ROOT@/package.zip"_s << true
            << u"^Error! Export was not successfull!\r\n\r\nThe last change of the project was interrupted before it was "
               "complete\\. It can be neither finished nor undone!\r\n\r\nThe journal [^\r]+ cannot be read: it is damaged\\. "
               "[^\r]+move the journal aside[^\r]+\r\n\r\n"
               "Nothing has been changed\\.$"_s;
    }
    void packageNotWritten()
    {
        QFETCH(QString, target);
        QFETCH(bool, unfinishedChange);
        QFETCH(QString, message);
        ExportCopy copy;
        QVERIFY(copy.ready);
        const QString root = QFileInfo(copy.sample.root()).absoluteFilePath();
        if (unfinishedChange)
            QVERIFY(TestSupport::writeAll(ChangeJournal::pathFor(copy.sample.projectFile()), "cut short\n"));
        const auto before = copy.state();
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes).type(QString());
        if (!target.isEmpty())
            script.chooseSaveFile(QString(target).replace(u"@ROOT@"_s, root));
        QCOMPARE(copy.show(script), int(QDialog::Rejected));
        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.first(), UnfinishedTopics);
        const QRegularExpression told(QString(message).replace(u"@ROOT@"_s, QRegularExpression::escape(root)));
        QVERIFY2(told.match(messages.last()).hasMatch(), qPrintable(messages.last()));
        QCOMPARE(copy.state(), before);
        cProject reread;
        QVERIFY(reread.Load(copy.sample.projectFile()));
        QVERIFY(reread.GetLockID().isEmpty());
    }

    // A file of the change that cannot be written, its work file (the disk
    // full for it alone) or its rename at the commit: one message, naming
    // that file once with the reason, and the project as it was.
    void fileNotWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("renameRefused"); // else the disk is full
        QTest::addColumn<QString>("message"); // %1 the file's path
        const QString full = u"Cannot write %1: No space left on device"_s;
        const QString refused = u"The file %1 cannot be replaced: The disk refused the rename."_s;
        QTest::newRow("project file, disk full") << u"Sample.vlp"_s << false << full;
        QTest::newRow("first chapter file, disk full") << u"Sample/chapter1.xml"_s << false << full;
        QTest::newRow("last chapter file, disk full") << u"Sample/chapter3.xml"_s << false << full;
        QTest::newRow("project file, rename refused") << u"Sample.vlp"_s << true << refused;
        QTest::newRow("chapter file, rename refused") << u"Sample/chapter2.xml"_s << true << refused;
    }
    void fileNotWritten()
    {
        QFETCH(QString, file);
        QFETCH(bool, renameRefused);
        QFETCH(QString, message);
        ExportCopy copy;
        QVERIFY(copy.ready);
        const auto before = copy.state();
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes).type(QString()).chooseSaveFile(copy.package());
        int shown = QDialog::Accepted;
        {
            std::optional<FullDisk> full;
            std::optional<FailingRename> refusing;
            if (renameRefused)
                refusing.emplace(u'/' + QFileInfo(file).fileName());
            else
                full.emplace(QFileInfo(file).fileName());
            shown = copy.show(script);
        }
        QCOMPARE(shown, int(QDialog::Rejected));
        const QString path = QFileInfo(copy.sample.root() + u'/' + file).absoluteFilePath();
        QCOMPARE(script.messages(),
                 (QStringList{UnfinishedTopics, u"Error! Export was not successfull!\r\n\r\n"_s + message.arg(path)
                                                    + u"\r\n\r\nNothing has been changed."_s}));
        QCOMPARE(copy.state(), before);
        QVERIFY(!QFileInfo::exists(copy.package()));
    }

    // A topic with no block in the language counts as uncompleted, as
    // Verify counts it; No changes nothing.
    void questionCountsTopicsWithoutBlock()
    {
        ExportCopy copy;
        QVERIFY(copy.ready);
        const QString chapter = copy.sample.file(u"chapter1.xml"_s);
        QString text = ProjectFiles::utf16Text(chapter);
        const QRegularExpressionMatch block =
            QRegularExpression(u"<onelang lang=\"en\">.*?</onelang>"_s, QRegularExpression::DotMatchesEverythingOption).match(text);
        QVERIFY(block.hasMatch());
        QVERIFY(TestSupport::writeAll(chapter, ProjectFiles::utf16Bytes(text.remove(block.capturedStart(), block.capturedLength()))));
        const auto before = copy.state();
        ScopedScriptedDialogs script;
        script.answer(Dialogs::No);
        QCOMPARE(copy.show(script), int(QDialog::Rejected));
        QCOMPARE(script.messages(), QStringList{u"English language includes 13 uncompleted topics! Export project anyway?"_s});
        QCOMPARE(copy.state(), before);
    }

    // A chapter file that does not parse: its parse error, naming the file
    // and the place, is the one message; nothing is written.
    void parseErrorToldOnce()
    {
        ExportCopy copy;
        QVERIFY(copy.ready);
        const QString chapter = copy.sample.file(u"chapter2.xml"_s);
        QVERIFY(TestSupport::writeAll(chapter, ProjectFiles::utf16Bytes(ProjectFiles::utf16Text(chapter).replace(u"</topic>"_s, u"</topi>"_s))));
        const auto before = copy.state();
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes).type(QString()).chooseSaveFile(copy.package());
        QCOMPARE(copy.show(script), int(QDialog::Rejected));
        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(u"The SAX parser error!"_s) && messages.first().contains(u"\"chapter2.xml\""_s),
                 qPrintable(messages.first()));
        QCOMPARE(copy.state(), before);
        QVERIFY(!QFileInfo::exists(copy.package()));
    }

    // A run killed at any rename: after the next open the project is
    // wholly as it was and no package exists, or it is locked and numbered
    // and the package holds it byte for byte; nothing else is left, and the
    // message says which. The package is renamed into place by the archive
    // library, before the first rename of the project's files: a kill before
    // that rename leaves the journal without the package, as the rows with
    // the package lost do.
    void killedAtEveryRename_data()
    {
        init(); // as before each test
        ExportCopy copy;
        QVERIFY(copy.ready);
        m_export = CountedRenames::reference([&] { return copy.state(); }, [&] { return copy.run(); });
        cleanup();
        QVERIFY(!m_export.after.isEmpty());
        QVERIFY(m_export.after.contains(u"package.zip"_s));
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("packageLost");
        for (int stopAt = 1; stopAt <= m_export.renames; ++stopAt) {
            QTest::addRow("killed at rename %d", stopAt) << stopAt << false;
            if (stopAt > 1)
                QTest::addRow("killed at rename %d, package lost", stopAt) << stopAt << true;
        }
    }
    void killedAtEveryRename()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, packageLost);
        ExportCopy copy;
        QVERIFY(copy.ready);
        QVERIFY(CountedRenames::killedAt(stopAt, [&] { copy.run(); }));
        if (packageLost)
            QVERIFY(QFile::remove(copy.package()));
        ScopedScriptedDialogs script;
        QVERIFY(mCommon::RecoverInterruptedChange(copy.sample.projectFile()));
        const bool packaged = QFileInfo::exists(copy.package());
        // The journal is the first rename.
        QCOMPARE(packaged, stopAt > 1 && !packageLost);
        if (!packaged) {
            QCOMPARE(copy.state(), m_export.before);
            QCOMPARE(script.messages(),
                     stopAt == 1 ? QStringList()
                                 : QStringList{Interrupted
                                               + u" The file \"%1\" it was writing is missing. It has been undone: the project "
                                                 "is as it was before the change."_s.arg(copy.package())});
            return;
        }
        QMap<QString, QByteArray> files = copy.state();
        QCOMPARE(files.keys(), m_export.after.keys());
        cProject project;
        QVERIFY(project.Load(copy.sample.projectFile()));
        QVERIFY(!project.GetLockID().isEmpty());
        QVERIFY(ProjectFiles::utf16Text(copy.sample.file(u"chapter1.xml"_s)).contains(u"transid=\"1trans\""_s));
        QTemporaryDir extracted;
        QVERIFY(ZipArchive(copy.package()).extract(extracted.path(), ZipArchive::Overwrite::Refuse));
        files.remove(u"package.zip"_s);
        QCOMPARE(ProjectFiles::snapshot(extracted.path()), files);
        QCOMPARE(script.messages(),
                 QStringList{Interrupted + u" It has been finished now. The file \"%1\" it was writing is complete."_s.arg(copy.package())});
    }
};

QTEST_MAIN(tst_export)
#include "tst_export.moc"
