// "Export" on a copy of the sample: the lock, the numbered chapter files and
// the package are one change, also when the run is cut short.
#include "common/ChildAsUser.h"
#include "common/CountedRenames.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/ui/TreeView.h"
#include "platform/zip/ZipArchive.h"
#include "services/frmExport.h"
#include "store/BookElements.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"
#include "support/SampleCopy.h"

#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The sample without translation identifiers, open with its book tree.
struct ExportCopy
{
    SampleCopy sample;
    cProject project;
    TreeView tree;
    bool ready = false;

    ExportCopy()
    {
        cTreeView filler;
        filler.SetTree(&tree, {});
        cSAXTreeBuilder builder;
        builder.SetTreeView(&filler);
        ready = sample.copied() && ProjectFiles::removeTransIds(sample.projectFolder())
             && project.Load(sample.projectFile()) && BookElements::readWholeBook(project.getBookFile(), builder);
    }

    QString package() const { return QFileInfo(sample.root() + u"/package.zip"_s).absoluteFilePath(); }
    QMap<QString, QByteArray> state() const { return ProjectFiles::snapshot(sample.root()); }

    // The export answered: Yes to the unfinished topics, no comment, the
    // package beside the project file. Whether it went through.
    bool run()
    {
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes).type(QString()).chooseSaveFile(package());
        frmExport form;
        form.SetProject(project);
        form.SetTree(tree);
        return script.showModal(form) == QDialog::Accepted;
    }
};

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
        frmExport form;
        form.SetProject(copy.project);
        form.SetTree(copy.tree);
        const int shown = script.showModal(form);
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
