/*
 * Tests read and write a small XML settings file through cConfigFile. SettingsFixture writes a
 * fixed XML text into a temporary folder; each test loads it, then queries values or calls
 * setters. Each setter is expected to rewrite the file at once, starting with the two-byte mark,
 * while comments, attributes and unknown elements stay. The fixture's wrong-case tag, empty
 * element and repeated mshhw pin down which element is read and which are replaced on write.
 */
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "store/StoreError.h"
#include "store/cConfigFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Registers the setter member-pointer type with Qt's metatype system, so
// eachSetterSavesAtOnce_data can carry it in a column.
Q_DECLARE_METATYPE(void (cConfigFile::*)(const QString &))

namespace {
// Element names match case-sensitively, so MSHHW is ignored; of the two lower-case mshhw elements
// the last is read, and setHHWFile rewrites both; anchorcolor is absent.
const QByteArray Settings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- installed defaults -->\n"
    "<conf version=\"3\">\n"
    "  <MSHHW>/wrong/case</MSHHW>\n"
    "  <mshhw>/usr/bin/first</mshhw>\n"
    "  <onlinecolor></onlinecolor>\n"
    "  <printcolor>FFE4B5</printcolor>\n"
    "  <mshhw>/usr/bin/chmcmd</mshhw>\n"
    "  <other keep=\"yes\">text</other>\n"
    "</conf>\n";

// The settings above, written into a temporary folder.
struct SettingsFixture
{
    QTemporaryDir folder;
    // Initialised after folder because members are built in declaration order; placed above
    // folder, it would call filePath on an unconstructed QTemporaryDir.
    QString path = folder.filePath(QStringLiteral("conf.xml"));
    SettingsFixture() { TestSupport::writeAll(path, Settings); }
};

QString settingsText(const QString &path)
{
    const QByteArray bytes = TestSupport::readAll(path);
    // A file starting with the two-byte mark is read as UTF-16, two bytes per unit after the mark;
    // anything else is read as UTF-8.
    return bytes.startsWith("\xFF\xFE")
        ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2)
        : QString::fromUtf8(bytes);
}
}

class tst_configfile : public QObject
{
    Q_OBJECT
private slots:
    void valuesAreRead_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("value");
        QTest::newRow("later mshhw with content") << "mshhw" << "/usr/bin/chmcmd";
        QTest::newRow("empty colour") << "onlinecolor" << "";
        QTest::newRow("colour") << "printcolor" << "FFE4B5";
        QTest::newRow("missing colour") << "anchorcolor" << "";
    }

    void valuesAreRead()
    {
        QFETCH(QString, element);
        QFETCH(QString, value);
        const SettingsFixture fixture;
        const QString &path = fixture.path;
        cConfigFile config;
        QVERIFY(config.Load(path));
        // All four getters are gathered so the row's element name picks one; an element missing
        // from the file reads as an empty string.
        const QHash<QString, QString> values{{QStringLiteral("mshhw"), config.getHHWFile()},
                                             {QStringLiteral("onlinecolor"), config.getOnlineColor()},
                                             {QStringLiteral("printcolor"), config.getPrintColor()},
                                             {QStringLiteral("anchorcolor"), config.getAnchorColor()}};
        QCOMPARE(values.value(element), value);
    }

    void settersKeepEverythingElse()
    {
        const SettingsFixture fixture;
        const QString &path = fixture.path;
        cConfigFile config;
        QVERIFY(config.Load(path));
        config.setHHWFile(QStringLiteral("/opt/chmcmd"));
        config.setOnlineColor(QStringLiteral("C8F0C8"));
        config.setPrintColor(QStringLiteral("000000"));
        config.setAnchorColor(QStringLiteral("E0D0FF"));

        const QString text = settingsText(path);
        // Both mshhw elements are replaced, the wrong-case MSHHW is left alone, and setAnchorColor
        // adds no element when none exists.
        QCOMPARE(text.count(QLatin1String("<mshhw>/opt/chmcmd</mshhw>")), 2);
        QVERIFY(text.contains(QLatin1String("<MSHHW>/wrong/case</MSHHW>")));
        QVERIFY(text.contains(QLatin1String("<onlinecolor>C8F0C8</onlinecolor>")));
        QVERIFY(text.contains(QLatin1String("<printcolor>000000</printcolor>")));
        QVERIFY(!text.contains(QLatin1String("anchorcolor")));
        QVERIFY(text.contains(QLatin1String("<!-- installed defaults -->")));
        QVERIFY(text.contains(QLatin1String("<conf version=\"3\">")));
        QVERIFY(text.contains(QLatin1String("<other keep=\"yes\">text</other>")));

        cConfigFile reread;
        QVERIFY(reread.Load(path));
        QCOMPARE(reread.getHHWFile(), QStringLiteral("/opt/chmcmd"));
        QCOMPARE(reread.getOnlineColor(), QStringLiteral("C8F0C8"));
        // Setting an element that is not in the file has no lasting effect: it reads back empty.
        QCOMPARE(reread.getAnchorColor(), QString());
    }

    // One setter alone writes its value to the file, without a later save.
    void eachSetterSavesAtOnce_data()
    {
        using Setter = void (cConfigFile::*)(const QString &);
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<QString>("element");
        QTest::newRow("mshhw") << Setter(&cConfigFile::setHHWFile) << "<mshhw>/opt/chmcmd</mshhw>";
        // Every setter gets the same value, so the colour rows expect the path text inside their
        // own elements.
        QTest::newRow("onlinecolor") << Setter(&cConfigFile::setOnlineColor) << "<onlinecolor>/opt/chmcmd</onlinecolor>";
        QTest::newRow("printcolor") << Setter(&cConfigFile::setPrintColor) << "<printcolor>/opt/chmcmd</printcolor>";
        // An empty element string marks the row in which the value must not appear in the file at
        // all.
        QTest::newRow("anchorcolor missing") << Setter(&cConfigFile::setAnchorColor) << "";
    }

    void eachSetterSavesAtOnce()
    {
        using Setter = void (cConfigFile::*)(const QString &);
        QFETCH(Setter, setter);
        QFETCH(QString, element);
        const SettingsFixture fixture;
        const QString &path = fixture.path;
        cConfigFile config;
        QVERIFY(config.Load(path));
        (config.*setter)(QStringLiteral("/opt/chmcmd"));
        const QByteArray saved = TestSupport::readAll(path);
        // Every setter call rewrites the file with the two-byte mark, even the one whose element
        // is absent.
        QVERIFY(saved.startsWith("\xFF\xFE"));
        if (!element.isEmpty())
            QVERIFY(settingsText(path).contains(element));
        else
            QVERIFY(!settingsText(path).contains(QLatin1String("/opt/chmcmd")));
    }

    void missingFileLoadsNothingAndWritesNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("conf.xml"));
        ScopedScriptedDialogs script;
        cConfigFile config;
        // A missing file fails to load and shows one critical message that starts with "error on
        // line " and ends in CR LF.
        QVERIFY(!config.Load(path));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages()[0].startsWith(QLatin1String("error on line ")));
        QVERIFY(script.messages()[0].endsWith(QLatin1String("\r\n")));
        QCOMPARE(script.shown()[0].style, int(Dialogs::Critical));
        QCOMPARE(config.getHHWFile(), QString());
        config.setHHWFile(QStringLiteral("/opt/chmcmd"));
        // A setter called after a failed load does not create the file.
        QVERIFY(!QFile::exists(path));
    }

    void readOnlyFileRaisesAndKeepsContent()
    {
        const SettingsFixture fixture;
        const QString &path = fixture.path;
        cConfigFile config;
        QVERIFY(config.Load(path));
        // With the file read-only the setter must throw StoreError, and the bytes on disk must
        // still equal the fixture text exactly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY_THROWS_EXCEPTION(StoreError, config.setPrintColor(QStringLiteral("111111")));
        QCOMPARE(TestSupport::readAll(path), Settings);
    }
};

QTEST_MAIN(tst_configfile)
#include "tst_configfile.moc"
