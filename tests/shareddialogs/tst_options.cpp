/*
 * Tests the settings dialog frmOptions by building it on a profile, clicking its widgets found by
 * object name, then checking what its boxes show, what the scripted dialogs recorded and the bytes
 * of the profile's settings file. Before each test, init writes the same settings file for both
 * profiles, so every test starts from the same stored values whatever earlier tests stored.
 * initTestCase makes one temporary folder for the whole run, holding an owner-executable script
 * named chmcmd and a non-executable file. These serve as an accepted and a refused compiler path.
 * Test mode of QStandardPaths keeps standard locations apart from the user's own.
 */
#include "shareddialogs/frmOptions.h"
#include "common/TestSupport.h"
#include "platform/sys/ProgramProfile.h"
#include "support/UrlCatcher.h"
#include "common/ScriptedDialogs.h"
#include "store/cConfigFile.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A settings file in the user's folder, as the program finds it.
QByteArray settingsText(const QString &compiler, const QString &online, const QString &print, const QString &anchor)
{
    // The four values fill %1 to %4 in one multi-argument arg() call, so a "%" inside one value is
    // not substituted again.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<conf>\n  <mshhw>%1</mshhw>\n"
                          "  <onlinecolor>%2</onlinecolor>\n  <printcolor>%3</printcolor>\n"
                          "  <anchorcolor>%4</anchorcolor>\n</conf>\n")
        .arg(compiler, online, print, anchor)
        .toUtf8();
}

// The four values as the config file reads them back after the dialog has written it.
struct Settings
{
    QString compiler;
    QString online;
    QString print;
    QString anchor;
};

// A fresh cConfigFile loads the file from disk, so the result shows what the dialog stored and not
// what it holds in memory.
Settings readSettings(const ProgramProfile &profile)
{
    cConfigFile file;
    file.Load(profile.settingsPath());
    return {file.getHHWFile(), file.getOnlineColor(), file.getPrintColor(), file.getAnchorColor()};
}

// The tests find widgets only by the object names the dialog gives them.
QPushButton *button(QDialog &form, const char *name)
{
    return form.findChild<QPushButton *>(QLatin1String(name));
}

QLineEdit *pathBox(QDialog &form)
{
    return form.findChild<QLineEdit *>(QStringLiteral("txtFile"));
}

QColor boxColor(QDialog &form, const char *name)
{
    // A colour box shows its colour as the Button role of its button's palette.
    return button(form, name)->palette().color(QPalette::Button);
}


} // namespace

class tst_options : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_folder.isValid());
        m_compiler = m_folder.filePath(QStringLiteral("chmcmd"));
        // The script is made executable by its owner, so it passes the dialog's executable check.
        QVERIFY(TestSupport::writeAll(m_compiler, "#!/bin/sh\n"));
        QFile::setPermissions(m_compiler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_plain = m_folder.filePath(QStringLiteral("plain.exe"));
        QVERIFY(TestSupport::writeAll(m_plain, "text"));
        // Read and write only: despite the ".exe" name the dialog refuses it, so the check does
        // not go by the file name alone.
        QFile::setPermissions(m_plain, QFile::ReadOwner | QFile::WriteOwner);
    }

    void init()
    {
        // The online colour is stored in lower case here; okStoresEveryValue relies on that to see
        // it written back in upper case.
        for (const ProgramProfile *profile : {&ProgramProfile::author(), &ProgramProfile::translator()})
            QVERIFY(TestSupport::writeAll(profile->settingsPath(),
                                          settingsText(m_compiler, QStringLiteral("ff8000"),
                                                       QStringLiteral("FFE4B5"), QStringLiteral("E0D0FF"))));
    }

    void loadShowsTheStoredValues()
    {
        // The scripted dialogs answer the dialogs the form opens and record them and their
        // messages, for as long as this object lives.
        ScopedScriptedDialogs script;
        frmOptions form(ProgramProfile::author());
        QCOMPARE(form.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(pathBox(form)->text(), m_compiler);
        // The stored "ff8000" shows as red FF, green 80, blue 00.
        QCOMPARE(boxColor(form, "picOnline"), QColor(0xFF, 0x80, 0x00));
        QCOMPARE(boxColor(form, "picPrint"), QColor(0xFF, 0xE4, 0xB5));
        QCOMPARE(boxColor(form, "picAnchor"), QColor(0xE0, 0xD0, 0xFF));
        // Loading valid values raises no message.
        QVERIFY(script.messages().isEmpty());
    }

    // OK without changes writes the colours back in upper case.
    void okStoresEveryValue()
    {
        ScopedScriptedDialogs script;
        frmOptions form(ProgramProfile::author());
        // Nothing is changed before OK, so every value stored comes from what the form loaded.
        button(form, "cmdOK")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const Settings stored = readSettings(ProgramProfile::author());
        QCOMPARE(stored.compiler, m_compiler);
        QCOMPARE(stored.online, QStringLiteral("FF8000"));
        QCOMPARE(stored.print, QStringLiteral("FFE4B5"));
        QCOMPARE(stored.anchor, QStringLiteral("E0D0FF"));
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("shown");
        // Six hexadecimal digits in either case give a colour; every other text in these rows,
        // whether too short, too long, holding a non-hexadecimal digit or starting with a hash,
        // gives white.
        QTest::newRow("upper case") << "1A2B3C" << QColor(0x1A, 0x2B, 0x3C);
        QTest::newRow("lower case") << "ff8000" << QColor(0xFF, 0x80, 0x00);
        QTest::newRow("black") << "000000" << QColor(0, 0, 0);
        QTest::newRow("empty") << "" << QColor(Qt::white);
        QTest::newRow("five digits") << "12345" << QColor(Qt::white);
        QTest::newRow("seven digits") << "1234567" << QColor(Qt::white);
        QTest::newRow("not hexadecimal") << "GG0000" << QColor(Qt::white);
        QTest::newRow("with a hash") << "#12345" << QColor(Qt::white);
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(QColor, shown);
        QCOMPARE(frmOptions::HexToColor(text), shown);
        // The round trip is checked only for valid texts, and ColorToHex writes upper case:
        // "ff8000" gives back "FF8000". White is skipped, so no row tests the text of real white.
        if (shown != QColor(Qt::white))
            QCOMPARE(frmOptions::ColorToHex(shown), text.toUpper());
    }

    void colourToHexOrdersRedGreenBlue()
    {
        // Red comes first, and each channel takes two digits, padded with a zero: (1, 2, 3) gives
        // "010203".
        QCOMPARE(frmOptions::ColorToHex(QColor(255, 0, 0)), QStringLiteral("FF0000"));
        QCOMPARE(frmOptions::ColorToHex(QColor(0, 0, 255)), QStringLiteral("0000FF"));
        QCOMPARE(frmOptions::ColorToHex(QColor(1, 2, 3)), QStringLiteral("010203"));
    }

    // A picked colour reaches its box and, on OK, the file; a cancelled pick keeps the box.
    void pickedColoursAreStored()
    {
        ScopedScriptedDialogs script;
        // The two answers are used in order: the first pick returns 123456 and the second is
        // cancelled.
        script.chooseColor(QColor(0x12, 0x34, 0x56)).chooseColor(std::nullopt);
        frmOptions form(ProgramProfile::author());
        button(form, "picPrint")->click();
        button(form, "picAnchor")->click();
        // The colour dialog opens on the box's current colour, given as a lower-case text with a
        // leading hash.
        QCOMPARE(script.shown().at(0).text, QStringLiteral("#ffe4b5"));
        QCOMPARE(boxColor(form, "picPrint"), QColor(0x12, 0x34, 0x56));
        // The cancelled pick leaves the anchor box at its loaded colour.
        QCOMPARE(boxColor(form, "picAnchor"), QColor(0xE0, 0xD0, 0xFF));
        button(form, "cmdOK")->click();
        const Settings stored = readSettings(ProgramProfile::author());
        QCOMPARE(stored.print, QStringLiteral("123456"));
        QCOMPARE(stored.anchor, QStringLiteral("E0D0FF"));
    }

    void okRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // An empty path is refused without any message, but the dialog still stays open.
        QTest::newRow("empty") << "" << "";
        // The message for a missing file gives the path after a CR LF.
        QTest::newRow("missing") << "/nonexistent/chmcmd" << "File does not exist!\r\n/nonexistent/chmcmd";
        QTest::newRow("not executable") << "plain" << "File is not exe file!";
        QTest::newRow("a folder") << "folder" << "File is not exe file!";
    }
    // A refused path leaves the dialog open with its entries and the file unchanged.
    void okRefusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // The names "plain" and "folder" stand for paths that exist only in this run's temporary
        // folder.
        if (path == QStringLiteral("plain"))
            path = m_plain;
        else if (path == QStringLiteral("folder"))
            path = m_folder.path();
        // The settings bytes taken before the form is made, to prove a refused OK writes nothing.
        const QByteArray before = TestSupport::readAll(ProgramProfile::author().settingsPath());
        ScopedScriptedDialogs script;
        script.chooseColor(QColor(0, 0, 0));
        frmOptions form(ProgramProfile::author());
        form.show();
        // The black colour is picked before OK so the test can show that a refusal keeps the
        // changed colours as well as the path.
        button(form, "picOnline")->click();
        pathBox(form)->setText(path);
        button(form, "cmdOK")->click();
        QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(script.shown().last().style, int(Dialogs::Exclamation));
        QVERIFY(form.isVisible());
        QCOMPARE(pathBox(form)->text(), path);
        QCOMPARE(boxColor(form, "picOnline"), QColor(0, 0, 0));
        QCOMPARE(TestSupport::readAll(ProgramProfile::author().settingsPath()), before);
    }

    void browsing_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("taken");
        // A chosen file goes through the same checks as at OK; only an executable one replaces the
        // text in the box, and cancelling (an empty choice) raises no message.
        QTest::newRow("cancelled") << "" << "" << false;
        QTest::newRow("missing") << "/nonexistent/chmcmd" << "File does not exist!\r\n/nonexistent/chmcmd" << false;
        QTest::newRow("not executable") << "plain" << "File is not exe file!" << false;
        QTest::newRow("executable") << "compiler" << "" << true;
    }
    void browsing()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QFETCH(bool, taken);
        if (chosen == QStringLiteral("plain"))
            chosen = m_plain;
        else if (chosen == QStringLiteral("compiler"))
            chosen = m_compiler;
        ScopedScriptedDialogs script;
        script.chooseOpenFile(chosen);
        frmOptions form(ProgramProfile::author());
        pathBox(form)->setText(QStringLiteral("/typed"));
        form.findChild<QToolButton *>(QStringLiteral("cmdOpen"))->click();
        QCOMPARE(script.shown().first().kind, ScriptedDialogs::Kind::OpenFile);
        // The open-file dialog starts with an empty text and not with the path typed in the box.
        QCOMPARE(script.shown().first().text, QString());
        QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(pathBox(form)->text(), taken ? chosen : QStringLiteral("/typed"));
    }

    void autoFind_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::newRow("found") << true << "chmcmd has been found successfully." << int(Dialogs::Information);
        QTest::newRow("missing") << false << "Unable to locate chmcmd! Most likely you will need to install it."
                                 << int(Dialogs::Exclamation);
    }
    // Auto Find fills the box only; Cancel afterwards stores nothing.
    void autoFind()
    {
        QFETCH(bool, installed);
        QFETCH(QString, message);
        QFETCH(int, style);
        // PATH is narrowed to the fixture folder or to an empty folder, so Auto Find sees chmcmd
        // only in the "found" row.
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", (installed ? m_folder.path() : empty.path()).toUtf8());
        const QByteArray before = TestSupport::readAll(ProgramProfile::author().settingsPath());
        ScopedScriptedDialogs script;
        frmOptions form(ProgramProfile::author());
        pathBox(form)->setText(QStringLiteral("/typed"));
        button(form, "cmdAutoFind")->click();
        // PATH is restored right after the click and before any comparison. A failing QCOMPARE
        // returns at once, and this order keeps later tests from running with the narrowed PATH.
        qputenv("PATH", path);
        QCOMPARE(script.messages(), QStringList{message});
        QCOMPARE(script.shown().last().style, style);
        // When found, the box gets the full path of the script in the fixture folder.
        QCOMPARE(pathBox(form)->text(), installed ? m_compiler : QStringLiteral("/typed"));
        button(form, "cmdCancel")->click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(TestSupport::readAll(ProgramProfile::author().settingsPath()), before);
    }

    void cancelStoresNothing()
    {
        const QByteArray before = TestSupport::readAll(ProgramProfile::author().settingsPath());
        ScopedScriptedDialogs script;
        script.chooseColor(QColor(1, 2, 3));
        frmOptions form(ProgramProfile::author());
        form.show();
        button(form, "picOnline")->click();
        // The appended "x" makes a path that does not exist; Cancel discards it together with the
        // picked colour.
        pathBox(form)->setText(m_compiler + QStringLiteral("x"));
        button(form, "cmdCancel")->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(TestSupport::readAll(ProgramProfile::author().settingsPath()), before);
    }

    // Translator's settings carry no colours: none are shown, and OK stores the compiler alone.
    void translatorStoresTheCompilerOnly()
    {
        // The translator's file has an empty compiler element and no colour elements.
        QVERIFY(TestSupport::writeAll(ProgramProfile::translator().settingsPath(),
                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<conf>\n  <mshhw></mshhw>\n</conf>\n"));
        const QByteArray author = TestSupport::readAll(ProgramProfile::author().settingsPath());
        ScopedScriptedDialogs script;
        frmOptions form(ProgramProfile::translator());
        form.show();
        // Visibility is checked after show(), since a widget of a hidden window never counts as
        // visible.
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("Frame2"))->isVisible());
        QCOMPARE(pathBox(form)->text(), QString());
        pathBox(form)->setText(m_compiler);
        button(form, "cmdOK")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The translator's file is read as UTF-16 after skipping its two-byte byte-order mark.
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t *>(TestSupport::readAll(ProgramProfile::translator().settingsPath()).constData() + 2));
        QVERIFY2(text.contains(QStringLiteral("<mshhw>") + m_compiler + QStringLiteral("</mshhw>")), qPrintable(text));
        // No element whose name holds "color" is written for the translator.
        QVERIFY(!text.contains(QStringLiteral("color")));
        // Writing the translator's settings leaves the author's file untouched.
        QCOMPARE(TestSupport::readAll(ProgramProfile::author().settingsPath()), author);
    }

    void placement_data()
    {
        QTest::addColumn<bool>("author");
        QTest::addColumn<double>("fraction");
        // The form is placed at this fraction of the space its owner has left over on each axis.
        QTest::newRow("Author: a third") << true << 1.0 / 3;
        QTest::newRow("Translator: a half") << false << 0.5;
    }
    void placement()
    {
        QFETCH(bool, author);
        QFETCH(double, fraction);
        QWidget owner;
        // The owner's geometry is set but the owner is never shown.
        owner.setGeometry(100, 80, 1200, 900);
        ScopedScriptedDialogs script;
        frmOptions form(author ? ProgramProfile::author() : ProgramProfile::translator(), &owner);
        const QSize size = form.frameGeometry().size();
        // The frame size is used, not the client size. Example: a frame 400 wide puts the author's
        // form at x = 100 + qRound((1200 − 400) / 3) = 367.
        QCOMPARE(form.frameGeometry().topLeft(), QPoint(100 + qRound(fraction * (1200 - size.width())),
                                                        80 + qRound(fraction * (900 - size.height()))));
    }

    void downloadLinkOpensTheAddress()
    {
        // The catcher records the addresses the form asks to open, in place of opening them.
        UrlCatcher catcher;
        ScopedScriptedDialogs script;
        frmOptions form(ProgramProfile::author());
        QLabel *link = form.findChild<QLabel *>(QStringLiteral("lblDownload"));
        QVERIFY(!link->text().isEmpty());
        // The string passed is ignored: the form opens one fixed address whatever the link text
        // says.
        emit link->linkActivated(QStringLiteral("ignored"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://packages.debian.org/bookworm/fp-utils"))});
    }

private:
    // Lives for the whole run, so the two files made in initTestCase last for every test.
    QTemporaryDir m_folder;
    QString m_compiler;
    QString m_plain;
};

QTEST_MAIN(tst_options)
#include "tst_options.moc"
