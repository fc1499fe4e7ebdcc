/*
 * Checks the .desktop entries in the build's program folder for Author and Translator. Both tests
 * take their rows from programs(). entryIsValid runs desktop-file-validate and needs a zero exit
 * code and no output at all. The second test reads the file's lines and needs exact Exec, Icon and
 * Name lines with absolute paths, an executable program and a picture that loads.
 */
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The desktop entries the program folder carries for both programs.
class tst_desktopentry : public QObject
{
    Q_OBJECT
private slots:
    void entryIsValid_data() { programs(); }

    void entryIsValid()
    {
        QFETCH(QString, program);
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is not installed");
        QProcess process;
        // stderr is merged into stdout, so warnings count as output and fail the test.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validator, {entry(program)});
        // Waits with Qt's default 30-second limit.
        QVERIFY(process.waitForFinished());
        const QByteArray output = process.readAll();
        // The validator's text is the failure message.
        QVERIFY2(process.exitCode() == 0 && output.isEmpty(), output.constData());
    }

    void entryNamesTheProgramAndItsPicture_data() { programs(); }

    // Exec and Icon name the program folder's files by absolute paths.
    void entryNamesTheProgramAndItsPicture()
    {
        QFETCH(QString, program);
        QFETCH(QString, picture);
        QFile file(entry(program));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines are matched whole, so a stray '\r' or extra spaces would make them unequal.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QString folder = QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR);
        // With folder "/b" the Author row needs the exact line: Exec="/b/Author" %f.
        QVERIFY(lines.contains(QStringLiteral("Exec=\"") + folder + QLatin1Char('/') + program + QStringLiteral("\" %f")));
        QVERIFY(lines.contains(QStringLiteral("Icon=") + folder + QLatin1Char('/') + picture));
        QVERIFY(lines.contains(QStringLiteral("Name=Vellumor ") + program));
        QVERIFY(QFileInfo(folder + QLatin1Char('/') + program).isExecutable());
        // Loading the picture proves the file exists and decodes as an image.
        QVERIFY(!QImage(folder + QLatin1Char('/') + picture).isNull());
    }

private:
    static void programs()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("picture");
        QTest::newRow("Author") << QStringLiteral("Author") << QStringLiteral("author.png");
        QTest::newRow("Translator") << QStringLiteral("Translator") << QStringLiteral("translator.png");
    }

    static QString entry(const QString &program)
    {
        // String literal concatenation puts the "/" after the folder macro.
        return QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR "/") + program + QStringLiteral(".desktop");
    }
};

QTEST_MAIN(tst_desktopentry)
#include "tst_desktopentry.moc"
