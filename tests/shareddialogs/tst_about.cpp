/*
 * Tests the about dialog: how a version number is written, the title and labels each program
 * profile gives, where the box sits over its owner window, and what the address label and the OK
 * button do. A UrlCatcher, while it lives, records the addresses handed to the desktop, so no
 * browser opens.
 */
#include "shareddialogs/frmAbout.h"
#include "platform/sys/ProgramProfile.h"
#include "support/UrlCatcher.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {


// The label must exist under that object name; findChild returns null otherwise.
QString labelText(QDialog &form, const char *name)
{
    return form.findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class tst_about : public QObject
{
    Q_OBJECT
private slots:
    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        // Each part is written in plain decimal joined by dots, with no padding, so revision 0
        // still shows as "0".
        QTest::newRow("revision 0") << 2 << 1 << 0 << "2.1.0";
        QTest::newRow("no leading zeros") << 1 << 0 << 12 << "1.0.12";
        QTest::newRow("large") << 32767 << 10 << 300 << "32767.10.300";
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE(frmAbout::VersionText(major, minor, revision), text);
    }

    void boxShowsProgramAndVersion_data()
    {
        QTest::addColumn<bool>("author");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("Author") << true << "About Vellumor Author" << "Author";
        QTest::newRow("Translator") << false << "About Vellumor Translator" << "Translator";
    }
    void boxShowsProgramAndVersion()
    {
        QFETCH(bool, author);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        frmAbout form(author ? ProgramProfile::author() : ProgramProfile::translator());
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(labelText(form, "Label1"), name);
        QCOMPARE(labelText(form, "labVersion"), QStringLiteral(VELLUMOR_VERSION));
        // Only the author profile is checked for a picture; the translator row leaves Image1
        // untested.
        if (author)
            QVERIFY(!form.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<bool>("flush");
        QTest::newRow("larger owner: centred") << QRect(100, 80, 1400, 1000) << false;
        QTest::newRow("smaller owner: its left and top edges") << QRect(100, 80, 120, 90) << true;
    }
    void placement()
    {
        QFETCH(QRect, owner);
        QFETCH(bool, flush);
        QWidget window;
        window.setGeometry(owner);
        frmAbout form(ProgramProfile::author(), &window);
        const QSize size = form.frameGeometry().size();
        // A larger owner centres the frame: an owner at (100, 80) sized 1400x1000 with a 400x300
        // frame gives (100 + 500, 80 + 350) = (600, 430). A smaller owner would give a negative
        // offset, so the box is expected at the owner's top-left instead.
        const QPoint expected = flush ? owner.topLeft()
                                      : owner.topLeft() + QPoint(qRound(0.5 * (owner.width() - size.width())),
                                                                 qRound(0.5 * (owner.height() - size.height())));
        QCOMPARE(form.frameGeometry().topLeft(), expected);
    }

    void okClosesAndTheAddressOpens()
    {
        UrlCatcher catcher;
        frmAbout form(ProgramProfile::author());
        form.show();
        QLabel *address = form.findChild<QLabel *>(QStringLiteral("labURL"));
        // The emitted link text is arbitrary: the address opened must come from the label's own
        // text, which the contains check below confirms.
        emit address->linkActivated(QStringLiteral("ignored"));
        QCOMPARE(catcher.opened.size(), 1);
        QVERIFY(address->text().contains(catcher.opened.first().toString()));
        // The button named cmdInsert acts as OK: one click hides the box and accepts it.
        form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(tst_about)
#include "tst_about.moc"
