#include "support/ProjectFiles.h"
#include "support/RealMessageBoxes.h"
#include "common/ChildAsUser.h"
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "support/TranslatorFixture.h"

#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/FileAttributes.h"
#include "platform/ui/TreeView.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <optional>

using namespace ProjectFiles;

namespace {
// A text no box of the sample's topics starts with.
const QString Edited = QStringLiteral("Edited text");
// A German block of topic10 whose English block is gone.
const QString Dropped = QStringLiteral("Ein Absatz, den es im Englischen nicht mehr gibt.");
const QString StructureChanged =
    QStringLiteral("Structure of topic has changed since last translation. Deleted items are available in ToC pane.");
} // namespace

// Topics opened in a target language, edited in their boxes and saved into
// their chapter files.
class tst_translatortopics : public QObject
{
    Q_OBJECT

    static QString chapter(TranslatorFixture &fixture, int number)
    {
        return fixture.projectFolder() + QStringLiteral("chapter%1.xml").arg(number);
    }

    static void open(TranslatorFixture &fixture, const QString &id, const QString &language = QStringLiteral("German (de)"))
    {
        if (fixture.comboBox(QStringLiteral("cmbLangs"))->currentText() != language)
            fixture.chooseTargetLanguage(language);
        fixture.window().clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(id));
        QCOMPARE(fixture.window().GetTopicID(), id);
    }

    // The target box whose text starts with start.
    static TextBox *box(translator::frmMain &window, const QString &start)
    {
        for (TextBox *target : window.View->TargetBoxes())
            if (target->toPlainText().startsWith(start))
                return target;
        return nullptr;
    }

    static QString stampOf(translator::frmMain &window, const QString &language)
    {
        return window.TopicTitle(language).getAttribute(QStringLiteral("stamp"));
    }

    // topic10's German block gets a paragraph that its English block lacks.
    static void addDroppedBlock(TranslatorFixture &fixture)
    {
        const QString file = chapter(fixture, 3);
        const QString anchor = QStringLiteral("im Kontoblatt.</p>");
        QString text = textOf(file);
        QVERIFY(text.contains(anchor));
        writeText(file, text.replace(anchor, anchor + QStringLiteral("<p transid=\"8trans\">") + Dropped + QStringLiteral("</p>")));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The message about dropped blocks is a real box: when it closes, the
    // window becomes active again, and the list stays within reach through
    // a save and a change of language, until another topic is opened.
    void deletedItemsStayUntilAnotherTopic()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        addDroppedBlock(fixture);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, TestSupport::WaitLimit));
        QTabWidget *tabBook = fixture.tabs(QStringLiteral("tabBook"));
        auto *deleted = window.findChild<QPlainTextEdit *>(QStringLiteral("txtDeleted"));
        {
            RealMessageBoxes boxes(fixture.script());
            open(fixture, QStringLiteral("topic10"));
            QCOMPARE(boxes.messages(), QStringList{StructureChanged});
        }
        // Activated again, as the desktop does when the box has gone.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, TestSupport::WaitLimit));
        QVERIFY(tabBook->isTabEnabled(2));
        QCOMPARE(deleted->toPlainText(), Dropped + QStringLiteral("\n\n"));
        tabBook->setCurrentIndex(2);
        QCOMPARE(tabBook->currentIndex(), 2);

        QVERIFY(window.SaveTopic({}));
        QVERIFY(!textOf(chapter(fixture, 3)).contains(Dropped));
        fixture.chooseTargetLanguage(QStringLiteral("English (en)"));
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        QVERIFY(tabBook->isTabEnabled(2));
        QCOMPARE(deleted->toPlainText(), Dropped + QStringLiteral("\n\n"));

        open(fixture, QStringLiteral("topic11"));
        QVERIFY(!tabBook->isTabEnabled(2));
        QVERIFY(deleted->toPlainText().isEmpty());
    }

    // What each language's preparation of a topic drops is added to the
    // list: the translator's only copy of what the file loses on a save.
    void deletedItemsGatherOverLanguages()
    {
        TranslatorFixture fixture;
        QString project = textOf(fixture.projectFile());
        const QString german = QStringLiteral("<language><name>German</name><abrev>de</abrev></language>");
        writeText(fixture.projectFile(),
                  project.replace(german, german + QStringLiteral("<language><name>French</name><abrev>fr</abrev></language>")));
        addDroppedBlock(fixture);
        // A French block like the German one, with a French paragraph in
        // place of the German one that the English block lacks.
        const QString file = chapter(fixture, 3);
        QString text = textOf(file);
        const qsizetype from = text.indexOf(QStringLiteral("<onelang lang=\"de\">"), text.indexOf(QStringLiteral("<topic id=\"topic10\"")));
        const QString end = QStringLiteral("</onelang>");
        const qsizetype to = text.indexOf(end, from) + end.size();
        const QString french = QStringLiteral("Un paragraphe qui n'existe plus en anglais.");
        text.insert(to, text.mid(from, to - from).replace(QStringLiteral("lang=\"de\""), QStringLiteral("lang=\"fr\"")).replace(Dropped, french));
        writeText(file, text);
        translator::frmMain &window = fixture.startOnSample();
        auto *deleted = window.findChild<QPlainTextEdit *>(QStringLiteral("txtDeleted"));

        open(fixture, QStringLiteral("topic10"));
        QCOMPARE(deleted->toPlainText(), Dropped + QStringLiteral("\n\n"));
        fixture.chooseTargetLanguage(QStringLiteral("French (fr)"));

        QCOMPARE(fixture.script().messages(), QStringList(2, StructureChanged));
        QCOMPARE(deleted->toPlainText(), Dropped + QStringLiteral("\n\n") + french + QStringLiteral("\n\n"));
        QVERIFY(fixture.tabs(QStringLiteral("tabBook"))->isTabEnabled(2));
    }

    // A topic that cannot be read keeps the open topic, and with it the
    // list of what its preparation dropped.
    void deletedItemsStayWhenNextTopicFails()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        addDroppedBlock(fixture);
        open(fixture, QStringLiteral("topic10"));
        const QString file = chapter(fixture, 1);
        writeText(file, textOf(file).left(300));
        window.clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic1")));
        QCOMPARE(window.GetTopicID(), QStringLiteral("topic10"));
        QVERIFY(fixture.tabs(QStringLiteral("tabBook"))->isTabEnabled(2));
        QCOMPARE(window.findChild<QPlainTextEdit *>(QStringLiteral("txtDeleted"))->toPlainText(), Dropped + QStringLiteral("\n\n"));
    }

    // A click opens the topic in the target language: its boxes, locked
    // when it is complete there, and the status bar.
    void openShowsBoxes()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        open(fixture, QStringLiteral("topic1"));
        const QList<TextBox *> targets = window.View->TargetBoxes();
        QVERIFY(targets.size() > 5);
        QVERIFY(box(window, QStringLiteral("HomeLedger verwaltet")));
        QVERIFY(std::all_of(targets.begin(), targets.end(), [](const TextBox *target) { return target->Locked(); }));
        QCOMPARE(fixture.statusText(1), QStringLiteral("HomeLedger Help\\Getting Started\\Welcome to HomeLedger (de)"));
        QCOMPARE(fixture.statusText(2), QStringLiteral("locked"));
        QVERIFY(!fixture.item(QStringLiteral("mnuPaste"))->isEnabled());
        QCOMPARE(fixture.script().messages(), QStringList());

        open(fixture, QStringLiteral("topic10"));
        QVERIFY(!box(window, QStringLiteral("Die folgenden"))->Locked());
        QVERIFY(fixture.item(QStringLiteral("mnuPaste"))->isEnabled());
        QCOMPARE(fixture.statusText(3), QStringLiteral("5/29/2025 10:02:44 AM"));
    }

    void untouchedSaveLeavesTheFile_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("ordinaryUser");
        // The topics translated and aligned already.
        for (const auto &[number, id] : QList<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 4}, {2, 6}, {3, 10}})
            QTest::addRow("topic%d", id) << number << QStringLiteral("topic%1").arg(id) << false;
        QTest::newRow("topic4, by an ordinary user") << 2 << QStringLiteral("topic4") << true;
    }

    // A topic opened and saved untouched leaves its chapter file byte for
    // byte as it was, the target title's stamp included, each time it is
    // saved; the window goes on showing the stamp the file holds. A box
    // edited, the next save writes it with a new stamp.
    void untouchedSaveLeavesTheFile()
    {
        QFETCH(int, chapter);
        QFETCH(QString, id);
        QFETCH(bool, ordinaryUser);
        // Root passes every file mode: the row runs again as a user who is not.
        if (ordinaryUser && ChildAsUser::handedTo(ChildAsUser::nobody()))
            return;
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = tst_translatortopics::chapter(fixture, chapter);
        const QByteArray before = TestSupport::readAll(file);
        open(fixture, id);
        const QString stamp = stampOf(window, QStringLiteral("de"));
        QVERIFY(!stamp.isEmpty());
        for (int save = 0; save < 2; ++save) {
            QVERIFY(window.SaveTopic({}));
            QCOMPARE(TestSupport::readAll(file), before);
            QCOMPARE(stampOf(window, QStringLiteral("de")), stamp);
            QCOMPARE(fixture.statusText(3), stamp);
        }
        QVERIFY(fixture.script().messages().isEmpty());
        QVERIFY(workFiles(fixture.projectFolder()).isEmpty());

        TextBox *edited = window.View->TargetBoxes().first();
        edited->setPlainText(edited->toPlainText() + QStringLiteral(" Zusatzwort"));
        QVERIFY(window.SaveTopic({}));
        const QString renewed = stampOf(window, QStringLiteral("de"));
        QVERIFY(renewed != stamp);
        const QString saved = textOf(file);
        QVERIFY(saved.contains(QStringLiteral(" Zusatzwort")));
        QVERIFY2(saved.contains(QStringLiteral("stamp=\"") + renewed + QLatin1Char('"')), qPrintable(renewed));
        QCOMPARE(TestSupport::readAll(file).left(2), QByteArray("\xff\xfe"));
    }

    void firstSaveAligns_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("id");
        // The topics not translated yet: an empty German block.
        for (const auto &[number, id] : QList<std::pair<int, int>>{{1, 2}, {2, 5}, {2, 7}, {2, 8}, {2, 9}, {3, 11}, {3, 12}, {3, 13}})
            QTest::addRow("topic%d", id) << number << QStringLiteral("topic%1").arg(id);
    }

    // A topic never translated, saved untouched: its main blocks numbered
    // (nothing else of them changed), copied into the target language with
    // their image paths rebased, the target title stamped; the rest of the
    // file as it was.
    void firstSaveAligns()
    {
        QFETCH(int, chapter);
        QFETCH(QString, id);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = tst_translatortopics::chapter(fixture, chapter);
        const QString before = withStamp(textOf(file), id, QStringLiteral("de"), QStringLiteral("*"));
        open(fixture, id);
        QVERIFY(window.SaveTopic({}));
        const QString after = withStamp(textOf(file), id, QStringLiteral("de"), QStringLiteral("*"));

        const auto block = [&id](const QString &text, const QString &language) {
            const qsizetype topic = text.indexOf(QStringLiteral("<topic id=\"") + id + QLatin1Char('"'));
            const qsizetype from = text.indexOf(QStringLiteral("<onelang lang=\"") + language + QLatin1Char('"'), topic);
            return std::pair{from, text.indexOf(QStringLiteral("</onelang>"), from) + 10 - from};
        };
        const auto [englishFrom, englishSize] = block(before, QStringLiteral("en"));
        const auto [germanFrom, germanSize] = block(before, QStringLiteral("de"));
        QCOMPARE(before.mid(germanFrom, germanSize), QStringLiteral("<onelang lang=\"de\"></onelang>"));
        const auto [savedFrom, savedSize] = block(after, QStringLiteral("en"));
        const QString english = after.mid(savedFrom, savedSize);

        const QRegularExpression transid(QStringLiteral(" transid=\"(\\d+)trans\""));
        QCOMPARE(QString(english).remove(transid), QString(before.mid(englishFrom, englishSize)).remove(transid));
        QStringList numbers;
        for (const QRegularExpressionMatch &match : transid.globalMatch(english))
            numbers << match.captured(1);
        QVERIFY(!numbers.isEmpty());
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());

        QString german = english;
        german.replace(QStringLiteral("<onelang lang=\"en\">"), QStringLiteral("<onelang lang=\"de\">"))
            .replace(QStringLiteral("\\en\\"), QStringLiteral("\\de\\"))
            .replace(QStringLiteral("/en/"), QStringLiteral("\\de\\"));
        QString expected = before;
        expected.replace(germanFrom, germanSize, german).replace(englishFrom, englishSize, english);
        QCOMPARE(after, expected);
        QVERIFY(fixture.script().messages().isEmpty());
    }

    // Box edits reach the file: a web link's label and the text around it,
    // index words and anchor names with markup characters (escaped once),
    // and a box emptied, saved and typed into again after reopening.
    void editsSavedAndReopened()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        open(fixture, QStringLiteral("topic10"));
        box(window, QStringLiteral("Tastatur"))->setPlainText(QStringLiteral("R&D <Tasten>"));
        box(window, QStringLiteral("Hilfetaste"))->setPlainText(QStringLiteral("A&B <1>"));
        box(window, QStringLiteral("Die folgenden"))->setPlainText(QString());
        TextBox *f1 = box(window, QStringLiteral("Dr\u00fccken Sie in einem beliebigen Fenster F1, um das"));
        f1->SetRuns({{TextRun::Plain, QStringLiteral("Mit ")}, {TextRun::Bold, QStringLiteral("F1")}, {TextRun::Plain, QStringLiteral(" hilft es.")}});
        QVERIFY(window.TopicChanged);
        QVERIFY(window.SaveTopic({}));
        QVERIFY(!window.TopicChanged);
        const QString saved = textOf(chapter(fixture, 3));
        QVERIFY(saved.contains(QStringLiteral("<primary>R&amp;D &lt;Tasten&gt;</primary>")));
        QVERIFY(saved.contains(QStringLiteral("<anchor id=\"anchor3\" name=\"A&amp;B &lt;1&gt;\"></anchor>")));
        QVERIFY(saved.contains(QStringLiteral("<p transid=\"3trans\"></p>")));
        QVERIFY(saved.contains(QStringLiteral("<p output=\"online\" transid=\"6trans\">Mit <sign>F1</sign> hilft es.</p>")));

        // Reopened: the emptied paragraph has an empty box that stores into it.
        open(fixture, QStringLiteral("topic11"));
        open(fixture, QStringLiteral("topic10"));
        QVERIFY(fixture.script().messages().isEmpty());
        QVERIFY(box(window, QStringLiteral("R&D <Tasten>")));
        QVERIFY(box(window, QStringLiteral("A&B <1>")));
        QVERIFY(box(window, QStringLiteral("Mit F1 hilft es.")));
        const QList<TextBox *> targets = window.View->TargetBoxes();
        const auto empty = std::find_if(targets.begin(), targets.end(), [](const TextBox *target) { return target->toPlainText().isEmpty(); });
        QVERIFY(empty != targets.end());
        (*empty)->setPlainText(QStringLiteral("Wieder da."));
        QVERIFY(window.SaveTopic({}));
        QVERIFY(textOf(chapter(fixture, 3)).contains(QStringLiteral("<p transid=\"3trans\">Wieder da.</p>")));
    }

    // A web link's label edited in its box: the same link, its new label,
    // the new text around it.
    void webLinkLabel()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        open(fixture, QStringLiteral("topic1"));
        TextBox *news = box(window, QStringLiteral("Neuigkeiten"));
        QVERIFY(news);
        news->SetRuns({{TextRun::Plain, QStringLiteral("Alles auf ")},
                       {TextRun::Link, QStringLiteral("der Seite")},
                       {TextRun::Plain, QStringLiteral(" jetzt")}});
        QVERIFY(window.SaveTopic({}));
        QVERIFY(textOf(chapter(fixture, 1))
                    .contains(QStringLiteral("<p output=\"online\" transid=\"8trans\">Alles auf <link ref=\"https://www.example.com/homeledger\" "
                                             "weblabel=\"der Seite\"></link> jetzt</p>")));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QString>("reason"); // %1: the chapter file, where it is named
        QTest::newRow("chapter file does not parse") << QStringLiteral("parse") << 2
                                                     << QStringLiteral("\r\n\r\nThe chapter file can not be read.");
        QTest::newRow("topic no longer in the file") << QStringLiteral("gone") << 1
                                                     << QStringLiteral("\r\n\r\nThe topic is no longer in its chapter file.");
        QTest::newRow("disk full") << QStringLiteral("write") << 1
                                   << QStringLiteral("\r\n\r\nCannot write %1: No space left on device");
    }

    // A save that fails says so, with the chapter file and the system's
    // reason where writing failed, leaves the chapter file byte for byte and
    // no work file behind, and keeps the topic changed.
    void saveFailures()
    {
        QFETCH(QString, failure);
        QFETCH(int, messages);
        QFETCH(QString, reason);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = chapter(fixture, 3);
        open(fixture, QStringLiteral("topic10"));
        box(window, QStringLiteral("Die folgenden"))->setPlainText(QStringLiteral("Neu"));
        if (failure == QLatin1String("parse"))
            writeText(file, textOf(file).left(500));
        else if (failure == QLatin1String("gone"))
            writeText(file, textOf(file).replace(QStringLiteral("id=\"topic10\""), QStringLiteral("id=\"topic99\"")));
        const QByteArray before = TestSupport::readAll(file);
        std::optional<FullDisk> full;
        if (failure == QLatin1String("write"))
            full.emplace();
        QVERIFY(!window.SaveTopic({}));
        full.reset();
        QCOMPARE(fixture.script().messages().size(), messages);
        QCOMPARE(fixture.script().messages().last(),
                 QStringLiteral("Error! Saving of topic failed!") + (reason.contains(QLatin1String("%1")) ? reason.arg(file) : reason)
                     + QStringLiteral("\r\n\r\nNothing has been changed."));
        QCOMPARE(TestSupport::readAll(file), before);
        QVERIFY(workFiles(fixture.projectFolder()).isEmpty());
        QVERIFY(window.TopicChanged);
        QCOMPARE(window.GetTopicID(), QStringLiteral("topic10"));
    }

    void saveQuestionOnLeaving_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<int>("answer");
        for (const QString &caller : {QStringLiteral("topic"), QStringLiteral("language")}) {
            QTest::addRow("%s, Yes", qPrintable(caller)) << caller << int(Dialogs::Yes);
            QTest::addRow("%s, No", qPrintable(caller)) << caller << int(Dialogs::No);
            QTest::addRow("%s, Cancel", qPrintable(caller)) << caller << int(Dialogs::Cancel);
        }
    }

    // Leaving an edited topic: Yes saves it, stamping the language it was
    // edited in; No drops the edits; Cancel keeps the topic and its edits.
    void saveQuestionOnLeaving()
    {
        QFETCH(QString, caller);
        QFETCH(int, answer);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = chapter(fixture, 3);
        const QString before = textOf(file);
        open(fixture, QStringLiteral("topic10"));
        box(window, QStringLiteral("Die folgenden"))->setPlainText(QStringLiteral("Neu"));
        fixture.script().answer(answer);
        if (caller == QLatin1String("topic"))
            window.clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic11")));
        else
            fixture.chooseTargetLanguage(QStringLiteral("English (en)"));
        QCOMPARE(fixture.script().messages().first(), QStringLiteral("Topic \"Tastenk\u00fcrzel\" (de) has been changed. Save?"));
        const QString after = textOf(file);
        if (answer == Dialogs::Yes) {
            QVERIFY(after.contains(QStringLiteral("<p transid=\"3trans\">Neu</p>")));
            QVERIFY(!after.contains(QStringLiteral("stamp=\"5/29/2025 10:02:44 AM\"")));
            QVERIFY(after.contains(QStringLiteral("stamp=\"5/19/2025 4:10:03 PM\"")));
        } else {
            QCOMPARE(after, before);
        }
        if (answer == Dialogs::Cancel) {
            QCOMPARE(window.GetTopicID(), QStringLiteral("topic10"));
            QVERIFY(box(window, QStringLiteral("Neu")));
            QVERIFY(window.TopicChanged);
        } else {
            QCOMPARE(window.GetTopicID(), caller == QLatin1String("topic") ? QStringLiteral("topic11") : QStringLiteral("topic10"));
            QVERIFY(!window.TopicChanged);
        }
    }

    void saveQuestionBeforeExitAndLaunchers_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("answer");
        const QList<QPair<QString, QString>> callers{{QStringLiteral("close"), QString()},
                                                     {QStringLiteral("mnuVerify"), QStringLiteral("frmVerify")},
                                                     {QStringLiteral("mnuCreateOutput"), QStringLiteral("frmOutput")},
                                                     {QStringLiteral("mnuExport"), QStringLiteral("frmBackup")}};
        for (const auto &[caller, form] : callers) {
            QTest::addRow("%s, Yes", qPrintable(caller)) << caller << form << int(Dialogs::Yes);
            QTest::addRow("%s, No", qPrintable(caller)) << caller << form << int(Dialogs::No);
            QTest::addRow("%s, Cancel", qPrintable(caller)) << caller << form << int(Dialogs::Cancel);
        }
    }

    // Closing the window and the launchers ask about an edited topic first:
    // Yes saves it and goes on, No drops the edits and goes on (a launcher
    // shows the topic as its file has it), Cancel stays with the edits.
    void saveQuestionBeforeExitAndLaunchers()
    {
        QFETCH(QString, caller);
        QFETCH(QString, form);
        QFETCH(int, answer);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        window.show();
        const QString file = chapter(fixture, 3);
        const QString before = textOf(file);
        open(fixture, QStringLiteral("topic10"));
        box(window, QStringLiteral("Die folgenden"))->setPlainText(Edited);
        fixture.script().answer(answer);

        const bool closed = caller == QLatin1String("close") && window.close();
        if (caller != QLatin1String("close"))
            fixture.item(caller)->trigger();

        const QList<ScriptedDialogs::Shown> &shown = fixture.script().shown();
        QCOMPARE(shown.first().text, QStringLiteral("Topic \"Tastenk\u00fcrzel\" (de) has been changed. Save?"));
        if (answer == Dialogs::Yes)
            QVERIFY(textOf(file).contains(QStringLiteral("<p transid=\"3trans\">") + Edited + QStringLiteral("</p>")));
        else
            QCOMPARE(textOf(file), before);
        if (caller == QLatin1String("close")) {
            QCOMPARE(closed, answer != Dialogs::Cancel);
            QCOMPARE(window.ProjectIsOpen(), answer == Dialogs::Cancel);
            QCOMPARE(FileAttributes::isReadOnly(fixture.projectFile()), answer == Dialogs::Cancel);
        } else {
            QStringList forms;
            for (const ScriptedDialogs::Shown &entry : shown)
                if (entry.kind == ScriptedDialogs::Kind::Form)
                    forms << entry.text;
            QCOMPARE(forms, answer == Dialogs::Cancel ? QStringList() : QStringList{form});
            QCOMPARE(window.GetTopicID(), QStringLiteral("topic10"));
            QCOMPARE(bool(box(window, Edited)), answer != Dialogs::No);
            QCOMPARE(bool(box(window, QStringLiteral("Die folgenden"))), answer == Dialogs::No);
        }
        if (answer == Dialogs::Cancel)
            QVERIFY(window.TopicChanged);
        else if (caller != QLatin1String("close"))
            QVERIFY(!window.TopicChanged);
    }

    // Yes whose save fails keeps the topic on view with its edits.
    void failedSaveKeepsTopic()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = chapter(fixture, 3);
        open(fixture, QStringLiteral("topic10"));
        box(window, QStringLiteral("Die folgenden"))->setPlainText(QStringLiteral("Neu"));
        writeText(file, textOf(file).replace(QStringLiteral("id=\"topic10\""), QStringLiteral("id=\"topic99\"")));
        fixture.script().answer(Dialogs::Yes);
        window.clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic11")));
        QCOMPARE(fixture.script().messages().last(),
                 QStringLiteral("Error! Saving of topic failed!\r\n\r\nThe topic is no longer in its chapter file.\r\n\r\n"
                                "Nothing has been changed."));
        QCOMPARE(window.GetTopicID(), QStringLiteral("topic10"));
        QVERIFY(box(window, QStringLiteral("Neu")));
        QVERIFY(window.TopicChanged);
    }

    // No after a Lock and a language change reads the topic again: the next
    // save writes neither the Lock nor anything else.
    void declinedLockNotSaved()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = chapter(fixture, 3);
        const QString before = textOf(file);
        open(fixture, QStringLiteral("topic10"));
        window.mnuComplete_Click();
        QVERIFY(window.StateChanged);
        fixture.script().answer(Dialogs::No);
        fixture.chooseTargetLanguage(QStringLiteral("English (en)"));
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        QCOMPARE(window.GetTopicState(), QStringLiteral("uncomplete"));
        QVERIFY(window.SaveTopic({}));
        QCOMPARE(textOf(file), withStamp(before, QStringLiteral("topic10"), QStringLiteral("de"), stampOf(window, QStringLiteral("de"))));
    }

    void refusedTopicSaysWhy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no German block")
            << "block" << "The topic has no German (de) block.";
        QTest::newRow("German blocks never numbered")
            << "numbers" << "The German (de) blocks of the topic carry no translation numbers. "
                            "An export for translation in Author numbers the blocks.";
    }

    // A topic that cannot be completed in the target language is not shown,
    // and the message says which block is wanting and what helps.
    void refusedTopicSaysWhy()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = chapter(fixture, 3);
        QString text = textOf(file);
        const qsizetype from = text.indexOf(QStringLiteral("<onelang lang=\"de\">"));
        const qsizetype to = text.indexOf(QStringLiteral("</onelang>"), from) + 10;
        QString german = text.mid(from, to - from);
        if (change == QLatin1String("block"))
            german.clear();
        else
            german.remove(QRegularExpression(QStringLiteral(" transid=\"\\d+trans\"")));
        writeText(file, text.replace(from, to - from, german));
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        window.clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic10")));
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Error during loading! Topic can not be completed!\r\n") + reason});
        QVERIFY(window.GetTopicID().isEmpty());
        QVERIFY(window.View->TargetBoxes().isEmpty());
    }

    // A topic that is no longer in its chapter file empties the panes.
    void topicGoneShowsNothing()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        const QString file = chapter(fixture, 3);
        open(fixture, QStringLiteral("topic10"));
        writeText(file, textOf(file).replace(QStringLiteral("id=\"topic11\""), QStringLiteral("id=\"topic99\"")));
        window.clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic11")));
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Error! Topic can not be displayed!")});
        QVERIFY(window.GetTopicID().isEmpty());
        QVERIFY(window.View->TargetBoxes().isEmpty());
        QCOMPARE(fixture.statusText(1), QStringLiteral("Ready"));
        QVERIFY(!window.SaveTopic({}));
    }
};

QTEST_MAIN(tst_translatortopics)
#include "tst_translatortopics.moc"
