/*
 * Data-driven Qt Test cases pin down the mCommon helpers: XML escaping, file-url and path
 * splitting, markup checks reported through the scripted dialogs, free-space and temporary-folder
 * queries, process waiting, help lookup, help-compiler and font-file discovery, and the time
 * stamp. Each *_data slot adds named rows that QTest runs through the slot of the same name
 * without the suffix. initTestCase runs before all the others and sets the dialog title that the
 * caption check in checkMarkupChars expects. Several cases use the real environment: the source
 * folder, PATH, installed fonts and external programs.
 */
#include "common/RecordingHelpViewer.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "store/StoreError.h"
#include "store/mCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_common : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other slot; checkMarkupChars expects this title as the caption of its
    // exclamation dialog.
    void initTestCase() { Dialogs::setProgramTitle(QStringLiteral("Author")); }

    void escapeXml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Chapter 1" << "Chapter 1";
        QTest::newRow("markup") << "a&b<c>d" << "a&amp;b&lt;c&gt;d";
        // Only &, < and > are replaced; double and single quotes pass through unchanged, so the
        // result is not escaped for use inside a quoted attribute.
        QTest::newRow("quotes stay") << "say \"it's\"" << "say \"it's\"";
        // No entity is recognised: the & of an existing &lt; is escaped again, giving &amp;lt;.
        QTest::newRow("entity escaped again") << "&lt;" << "&amp;lt;";
        QTest::newRow("empty") << "" << "";
    }

    void escapeXml()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(mCommon::EscapeXml(text), escaped);
    }

    void stripFileUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("result");
        QTest::newRow("prefix cut") << "file:///p/Book/img/en/a.png" << "/p/Book/" << "img/en/a.png";
        QTest::newRow("other folder kept") << "file:///q/a.png" << "/p/Book/" << "file:///q/a.png";
        // The prefix match is case-sensitive, so an upper-case scheme leaves the url untouched.
        QTest::newRow("case differs") << "FILE:///p/Book/a.png" << "/p/Book/" << "FILE:///p/Book/a.png";
        // A url equal to the prefix leaves an empty string, not the url.
        QTest::newRow("equal to prefix") << "file:///p/Book/" << "/p/Book/" << "";
    }

    void stripFileUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, base);
        QFETCH(QString, result);
        QCOMPARE(mCommon::StripFileUrl(url, base), result);
    }

    void getPathPart2_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("part");
        // Paths split on backslashes and the second segment is returned; deeper segments are
        // dropped, and a trailing separator gives an empty part.
        QTest::newRow("chapter") << "Book\\Part" << "Part";
        QTest::newRow("deep") << "Book\\Part\\Sub\\Topic" << "Part";
        QTest::newRow("empty second") << "Book\\" << "";
    }

    void getPathPart2()
    {
        QFETCH(QString, path);
        QFETCH(QString, part);
        QCOMPARE(mCommon::GetPathPart2(path), part);
    }

    void getPathPart2WithoutSeparatorRaises()
    {
        try {
            // A path with no backslash has no second segment, so the helper raises StoreError with
            // SubscriptOutOfRange instead of returning an empty string.
            mCommon::GetPathPart2(QStringLiteral("Book"));
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), int(StoreError::SubscriptOutOfRange));
        }
    }

    void checkMarkupChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("plain") << "Intro \"quoted\"" << true;
        // Any one of &, < or > rejects the text, even on its own; quotes are accepted.
        QTest::newRow("greater only") << ">" << false;
        QTest::newRow("ampersand") << "A & B" << false;
        QTest::newRow("less") << "a<b" << false;
    }

    void checkMarkupChars()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Collects the messages the checked call reports, for the checks on messages() and shown()
        // below.
        ScopedScriptedDialogs script;
        QCOMPARE(mCommon::CheckMarkupChars(text, QStringLiteral("Chapter title")), accepted);
        if (accepted) {
            QVERIFY(script.messages().isEmpty());
        } else {
            // The rejection message starts with the caller's label, followed by the fixed list of
            // forbidden characters.
            QCOMPARE(script.messages(), QStringList{QStringLiteral("Chapter title may not include \"&\", \"<\", \">\" characters!")});
            QCOMPARE(script.shown()[0].style, int(Dialogs::Exclamation));
            QCOMPARE(script.shown()[0].caption, QStringLiteral("Author"));
        }
    }

    void hasFreeSpace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("free");
        // An empty path is reported as having no free space.
        QTest::newRow("empty path counts as full") << "" << false;
        QTest::newRow("build folder") << QStringLiteral(VELLUMOR_SOURCE_DIR) << true;
        // A file that does not exist yet, under folders that do not exist either, still reports
        // free space, so the check does not require the path itself to exist.
        QTest::newRow("file still to be written") << QStringLiteral(VELLUMOR_SOURCE_DIR "/no/such/Book.vlp") << true;
    }

    void hasFreeSpace()
    {
        QFETCH(QString, path);
        QFETCH(bool, free);
        QCOMPARE(mCommon::HasFreeSpace(path), free);
    }

    void freeSpaceMessageNamesMountPoint()
    {
        // Only the fixed start and end are checked, since the mount point between the parenthesis
        // and ")!" depends on the machine; it must begin with "/".
        const QString message = mCommon::FreeSpaceMessage(QStringLiteral(VELLUMOR_SOURCE_DIR "/Book.vlp"));
        QVERIFY(message.startsWith(QStringLiteral("There is not enough free space on the drive (/")));
        QVERIFY(message.endsWith(QStringLiteral(")! Can not continue!")));
    }

    void shortPathIsThePathAndLeavesNoFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.pdf"));
        // For an existing folder the short path equals the input and the call creates no file; a
        // missing parent folder raises StoreError.
        QCOMPARE(mCommon::GetShortPath(path), path);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY_THROWS_EXCEPTION(StoreError, mCommon::GetShortPath(folder.filePath(QStringLiteral("missing/out.pdf"))));
    }

    void tempDirIsPrivate()
    {
        const QString folder = mCommon::GetTempDir();
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        QVERIFY(QFileInfo(folder).isDir());
        // Masks the group and other read and write bits: none of them may be set on the folder.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // A second call returns the same folder, not a new one.
        QCOMPARE(mCommon::GetTempDir(), folder);
    }

    void waitForProcessReturnsWhenProcessEnded()
    {
        QTemporaryDir folder;
        mCommon::WaitForProcess(QStringLiteral("touch"), {QStringLiteral("done")}, folder.path());
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("done"))));
        // A program that cannot be started must still let the call return without throwing; the
        // test passes only if it comes back.
        mCommon::WaitForProcess(QStringLiteral("no-such-program-here"), {});
    }

    // The help window opens at the page mapped to the number, the contents for none.
    void showHelpOpensHelpFile()
    {
        RecordingHelpViewer viewer;
        ScopedScriptedDialogs script;
        mCommon::SetHelpFile(TestSupport::fixture(QStringLiteral("help/author.chm")));
        // Topic 1 maps to ch01.html#topic1 in the fixture's en folder, and the call with no topic
        // opens index.html; both pages are recorded in this order and no message is shown.
        mCommon::ShowHelp(0, 1);
        mCommon::ShowHelp(0);
        QCOMPARE(viewer.pages, (QList<QUrl>{RecordingHelpViewer::fixturePage(QStringLiteral("help/en/ch01.html#topic1")),
                                            RecordingHelpViewer::fixturePage(QStringLiteral("help/en/index.html"))}));
        QCOMPARE(script.messages(), QStringList());
    }

    void helpCompilerIsChmcmdOnPath_data()
    {
        QTest::addColumn<bool>("onPath");
        QTest::newRow("on PATH") << true;
        QTest::newRow("not on PATH") << false;
    }

    void helpCompilerIsChmcmdOnPath()
    {
        QFETCH(bool, onPath);
        QTemporaryDir folder;
        const QString compiler = folder.filePath(QStringLiteral("chmcmd"));
        if (onPath) {
            QFile file(compiler);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // The empty file is made executable by its owner; with it present the lookup must
            // return its full path, and without it an empty string.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // PATH is replaced by the temporary folder alone and restored before QCOMPARE can return
        // early, so a failing row leaves the environment as it was.
        qputenv("PATH", QFile::encodeName(folder.path()));
        const QString found = mCommon::FindHelpCompiler();
        qputenv("PATH", path);
        QCOMPARE(found, onPath ? compiler : QString());
    }

    void fontsFolderEndsWithSlash()
    {
        const QString folder = mCommon::GetFontsFolder();
        // The folder must end in exactly one slash, so a file name can be appended directly.
        QVERIFY2(folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1String("//")), qPrintable(folder));
        QVERIFY(!QDir(folder).isEmpty());
    }

    // The installed Liberation fonts stand in for the Windows faces.
    void fontFileIsTrueType_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("regular") << "Arial (TrueType)" << false << false;
        QTest::newRow("bold") << "Arial Bold (TrueType)" << true << false;
        QTest::newRow("bold italic") << "Times New Roman Bold Italic (TrueType)" << true << true;
        QTest::newRow("italic mono") << "Courier New Italic (TrueType)" << false << true;
    }

    void fontFileIsTrueType()
    {
        QFETCH(QString, face);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const QString file = mCommon::FindFontFile(face);
        // The face name must resolve to an existing file ending in .ttf in any case; the bold and
        // italic flags are then checked against that file's name.
        QVERIFY2(QFileInfo(file).isFile() && file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive), qPrintable(file));
        const QString name = QFileInfo(file).fileName();
        QCOMPARE(name.contains(QLatin1String("Bold")), bold);
        QCOMPARE(name.contains(QLatin1String("Italic")), italic);
    }

    // fontconfig answers every question with some face; one of another
    // family would print with other widths, so it does not count.
    void fontFileOfNoFaceIsEmpty_data()
    {
        QTest::addColumn<QString>("face");
        // A name with no family before the suffix gives an empty string.
        QTest::newRow("no family") << " (TrueType)";
        QTest::newRow("family not installed") << "Vellumor Missing Sans (TrueType)";
        QTest::newRow("fallback only") << "Comic Sans MS Bold (TrueType)";
    }

    void fontFileOfNoFaceIsEmpty()
    {
        QFETCH(QString, face);
        QCOMPARE(mCommon::FindFontFile(face), QString());
    }

    void stampHasDateAndTime()
    {
        const QString stamp = mCommon::CurrentStamp();
        // Only the shape is checked, a space and at least two colons, since the actual time varies
        // from run to run.
        QVERIFY(stamp.contains(QLatin1Char(' ')));
        QVERIFY(stamp.count(QLatin1Char(':')) >= 2);
    }
};

QTEST_MAIN(tst_common)
#include "tst_common.moc"
