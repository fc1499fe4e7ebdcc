// An ordinary user whose home cannot be written (uid 65534, whose home in
// the system's user list does not exist): the settings come from a private
// folder, seeded from the program's defaults, and it is said once that
// they will not be kept; compiled help is made with the compiler found on
// the search path, and a PDF with FOP's fonts set up in that folder.
#include "common/TestSupport.h"

#include "common/ChildAsUser.h"
#include "common/ScriptedDialogs.h"
#include "output/FontMetrics.h"
#include "output/OutputKind.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "store/cConfigFile.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_OutputHome : public QObject
{
    Q_OBJECT

private slots:
    void unwritableHome_data();
    void unwritableHome();
};

void tst_OutputHome::unwritableHome_data()
{
    QTest::addColumn<QString>("home");
    QTest::newRow("a home that does not exist") << u"/nonexistent"_s;
    QTest::newRow("a home the user may not write") << u"/"_s;
}

void tst_OutputHome::unwritableHome()
{
    QFETCH(QString, home);
    if (ChildAsUser::handedTo(ChildAsUser::nobody()))
        return; // the child's verdict is the row's
    const QString privateFolder = qEnvironmentVariable("TMPDIR") + u"/vellumor-65534/config"_s;
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    OutputDialogRun::useProgramFolder();

    // The start: said once, naming the folder as the user knows it ("/.config/vellumor" for a home of "/"),
    // and the settings read without a word.
    const QString notice = ProgramFolder::notKeptNotice();
    QVERIFY2(notice.startsWith(u"Settings will not be kept: the folder \"%1/.config/%2\" cannot"_s.arg(
                 home == u"/"_s ? QString() : home, QCoreApplication::applicationName())),
             qPrintable(notice));
    QVERIFY2(notice.contains(privateFolder), qPrintable(notice));
    QCOMPARE(ProgramFolder::notKeptNotice(), QString());
    QCOMPARE(ProgramFolder::userFolder(), privateFolder);
    ScopedScriptedDialogs dialogs;
    cConfigFile settings;
    QVERIFY(settings.Load(ProgramProfile::author().settingsPath()));
    QCOMPARE(dialogs.messages(), QStringList());

    QTemporaryDir dir;
    const QString projectFile = SampleProject::copy(dir.path());
    QVERIFY(!projectFile.isEmpty());
    const QString folder = dir.filePath(u"Sample/"_s);
    // No compiler in the settings: the one on the search path serves.
    settings.setHHWFile(QString());
    struct Kind
    {
        int kind;
        QString result;
    };
    for (const Kind &kind : {Kind{OutputKind::HTMLHelp, u"output/book_en.chm"_s}, Kind{OutputKind::PDF, u"output/book_en.pdf"_s}}) {
        dialogs.answer(Dialogs::Yes);
        OutputDialogRun run(projectFile);
        run.run(u"English"_s, kind.kind);
        const QStringList log = run.log();
        QVERIFY2(OutputChecks::endsAsDone(log, folder + kind.result), qPrintable(log.join(u'\n')));
    }
    QVERIFY(FontMetrics::ConfigurationFile().startsWith(privateFolder + u'/'));
    QVERIFY(QFileInfo::exists(FontMetrics::ConfigurationFile()));
    // The questions about unfinished topics and the font set-up's notice: nothing about the home.
    QCOMPARE(dialogs.messages().filter(u"conf.xml"_s), QStringList());
    QCOMPARE(dialogs.messages().size(), 3);
}

QTEST_MAIN(tst_OutputHome)
#include "tst_outputhome.moc"
