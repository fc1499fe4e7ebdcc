// A PDF of a book titled and written in several scripts, made by an
// ordinary user whose home in the system's user list does not exist (uid
// 65534), with the real Saxon and FOP, read back with pdftotext: every
// character a configured font has is shown; one that no font has is named
// in the log with its topic, and the run ends with warnings.
#include "common/TestSupport.h"

#include "common/ChildAsUser.h"
#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString BookTitle = u"Справка Ω"_s;
const QString TopicTitle = u"Čeština: Příliš žluťoučký kůň"_s;
// Each language's words, as pdftotext gives them back.
const QStringList Words{u"Zażółć gęślą jaźń"_s, u"Ґанок їжак єнот"_s, u"Árvíztűrő tükörfúrógép"_s, u"Șase țări"_s,
                        u"שלום"_s,              u"مرحبا"_s,            u"こんにちは"_s,              u"😀"_s};
// A sign no font of the installation has.
const QString Unshown = u"👍"_s;

// Text as compared: without the marks pdftotext puts around right-to-left
// text, and without white space, as a line may end between any two
// Japanese characters.
QString compared(QString text)
{
    return text.remove(QRegularExpression(u"[\\s\u200E\u200F\u202A-\u202E\u2066-\u2069]"_s));
}

} // namespace

class tst_OutputScripts : public QObject
{
    Q_OBJECT

private slots:
    void everyScriptShown();
};

void tst_OutputScripts::everyScriptShown()
{
    if (ChildAsUser::handedTo(ChildAsUser::nobody()))
        return; // the child's verdict is the row's
    QTemporaryDir home;
    QTemporaryDir dir;
    OutputDialogRun::useHome(home.path());
    const QString projectFile = SampleProject::copy(dir.path());
    QVERIFY(!projectFile.isEmpty());
    const QString folder = dir.filePath(u"Sample/"_s);
    QVERIFY(SampleProject::edit(folder + u"book.xml"_s, u"<title lang=\"en\">[^<]*</title>"_s,
                                u"<title lang=\"en\">"_s + BookTitle + u"</title>"_s));
    QVERIFY(SampleProject::edit(folder + u"chapter1.xml"_s, u">Welcome to HomeLedger</title>"_s,
                                u">"_s + TopicTitle + u"</title>"_s));
    QVERIFY(SampleProject::edit(folder + u"chapter1.xml"_s, u"<p transid=\"3trans\">HomeLedger keeps"_s,
                                u"<p transid=\"3trans\">"_s + Words.join(u" / "_s) + u" / sign "_s + Unshown
                                    + u" end. HomeLedger keeps"_s));

    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(projectFile);
    run.run(u"English"_s, OutputKind::PDF);
    const QStringList log = run.log();
    const QString pdf = folder + u"output/book_en.pdf"_s;

    // Made, named, and ended with the warning.
    QVERIFY2(log.contains(u"FOP: PDF document was created with warnings!"_s), qPrintable(log.join(u'\n')));
    QVERIFY2(log.contains(u"    Character \"👍\" (U+1F44D) of topic \""_s + TopicTitle
                          + u"\" is in no configured font: it shows as \"#\"."_s),
             qPrintable(log.join(u'\n')));
    QVERIFY(log.contains(u"OUTPUT: "_s + pdf));
    QCOMPARE(log.last(), u"Done with warnings: 1 character is in no configured font and shows as \"#\""_s);
    QVERIFY(run.showResultEnabled());

    // Every other character there, and the one "#" in place of the sign.
    const QString text = compared(OutputChecks::pdfText(pdf));
    for (const QString &shown : QStringList{BookTitle, TopicTitle} + Words)
        QVERIFY2(text.contains(compared(shown)), qPrintable(shown + u"\n"_s + text.left(2000)));
    QVERIFY2(text.contains(u"/sign#end."_s), qPrintable(text.left(2000)));

    // FOP's font cache went to the user's cache folder.
    QVERIFY(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/.fop/fop-fonts.cache"_s));
    const QStringList fonts = OutputChecks::pdfFonts(pdf);
    for (const QString &face : {u"+DejaVuSans"_s, u"+IPAGothic"_s})
        QVERIFY2(!fonts.filter(face).isEmpty(), qPrintable(fonts.join(u'\n')));
}

QTEST_MAIN(tst_OutputScripts)
#include "tst_outputscripts.moc"
