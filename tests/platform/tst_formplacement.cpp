/*
 * Tests two helpers that size and place forms, and the two program profiles. twipsToPixels
 * converts twips to whole pixels, and placeOver moves a widget over an owner at given fractions of
 * the spare room without resizing it. Each ProgramProfile gives its title, product, settings file
 * and help file.
 */
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/FormPlacement.h"

#include <QtTest>
#include <QWidget>

class tst_formplacement : public QObject
{
    Q_OBJECT
private slots:
    // Test mode keeps any path taken from QStandardPaths away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("none") << 0 << 0;
        // 1440 twips make an inch, which is 96 pixels, so 15 twips make one pixel, rounded to
        // nearest: 7/15 = 0.47 gives 0, 8/15 = 0.53 gives 1, and 4815/15 = 321.
        QTest::newRow("an inch") << 1440 << 96;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("under half a pixel") << 7 << 0;
        QTest::newRow("over half a pixel") << 8 << 1;
        QTest::newRow("a form's width") << 4815 << 321;
        QTest::newRow("negative") << -1440 << -96;
    }
    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(FormPlacement::twipsToPixels(twips), pixels);
    }

    void placeOver_data()
    {
        QTest::addColumn<QSize>("form");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<QPoint>("position");
        // The owner is 900 by 600 at (100, 50).
        QTest::newRow("a third") << QSize(300, 300) << 1.0 / 3 << 1.0 / 3 << QPoint(300, 150);
        QTest::newRow("a half") << QSize(300, 300) << 0.5 << 0.5 << QPoint(400, 200);
        QTest::newRow("a quarter across, a third down") << QSize(500, 300) << 0.25 << 1.0 / 3 << QPoint(200, 150);
        // Where the form is larger than the owner, that side starts at the owner's edge instead.
        // So x is 100, while y is (600 - 200) / 3 + 50 = 183.
        QTest::newRow("wider than the owner") << QSize(1000, 200) << 1.0 / 3 << 1.0 / 3 << QPoint(100, 183);
        QTest::newRow("higher than the owner") << QSize(300, 700) << 0.5 << 0.5 << QPoint(400, 50);
        QTest::newRow("as large as the owner") << QSize(900, 600) << 0.5 << 0.5 << QPoint(100, 50);
    }
    void placeOver()
    {
        QFETCH(QSize, form);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(QPoint, position);
        QWidget owner;
        owner.setGeometry(100, 50, 900, 600);
        QWidget dialog;
        dialog.resize(form);
        FormPlacement::placeOver(dialog, &owner, left, top);
        QCOMPARE(dialog.frameGeometry().topLeft(), position);
        // Placing the form moves it and leaves its size as it was.
        QCOMPARE(dialog.size(), form);
    }

    void placeOverNothingKeepsThePosition()
    {
        QWidget dialog;
        dialog.setGeometry(20, 30, 200, 100);
        FormPlacement::placeOver(dialog, nullptr, 0.5, 0.5);
        QCOMPARE(dialog.pos(), QPoint(20, 30));
    }

    void profilesNameTheirPrograms_data()
    {
        QTest::addColumn<bool>("author");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("product");
        QTest::newRow("Author") << true << "Author" << "conf.xml" << "author.chm" << "Vellumor Author 1.0";
        QTest::newRow("Translator") << false << "Translator" << "conf_trans.xml" << "translator.chm"
                                    << "Vellumor Translator 1.0";
    }
    void profilesNameTheirPrograms()
    {
        QFETCH(bool, author);
        QFETCH(QString, title);
        QFETCH(QString, settings);
        QFETCH(QString, help);
        QFETCH(QString, product);
        const ProgramProfile &profile = author ? ProgramProfile::author() : ProgramProfile::translator();
        QCOMPARE(profile.title, title);
        QCOMPARE(profile.product, product);
        QCOMPARE(QFileInfo(profile.settingsPath()).fileName(), settings);
        // The help file sits in the folder named by VELLUMOR_PROGRAM_DIR, as that variable reads
        // when the test runs.
        QCOMPARE(profile.helpPath(), QDir(qEnvironmentVariable("VELLUMOR_PROGRAM_DIR")).filePath(help));
    }
};

QTEST_MAIN(tst_formplacement)
#include "tst_formplacement.moc"
