#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The desktop entry the program folder carries for Author.
class tst_desktopentry : public QObject
{
    Q_OBJECT
private slots:
    void entryIsValid()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is not installed");
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validator, {entry()});
        QVERIFY(process.waitForFinished());
        const QByteArray output = process.readAll();
        QVERIFY2(process.exitCode() == 0 && output.isEmpty(), output.constData());
    }

    // Exec and Icon name the program folder's files by absolute paths.
    void entryNamesTheProgramAndItsPicture()
    {
        QFile file(entry());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QString folder = QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR);
        QVERIFY(lines.contains(QStringLiteral("Exec=\"") + folder + QStringLiteral("/Author\" %f")));
        QVERIFY(lines.contains(QStringLiteral("Icon=") + folder + QStringLiteral("/author.png")));
        QVERIFY(lines.contains(QStringLiteral("Name=Vellumor Author")));
        QVERIFY(QFileInfo(folder + QStringLiteral("/Author")).isExecutable());
        QVERIFY(!QImage(folder + QStringLiteral("/author.png")).isNull());
    }

private:
    static QString entry() { return QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR "/Author.desktop"); }
};

QTEST_MAIN(tst_desktopentry)
#include "tst_desktopentry.moc"
