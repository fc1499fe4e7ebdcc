#include "platform/ui/FirstShowDialog.h"

#include <QShowEvent>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

// Counts its preparations and whether it was visible for each.
class CountingDialog : public FirstShowDialog
{
public:
    CountingDialog()
        : FirstShowDialog(nullptr)
    {
    }

    int prepared = 0;
    bool visibleWhenPrepared = false;

protected:
    void firstShown() override
    {
        ++prepared;
        visibleWhenPrepared = isVisible();
    }
};

} // namespace

class tst_firstshowdialog : public QObject
{
    Q_OBJECT
private slots:
    // Shown again by the program, the dialog keeps what it prepared.
    void preparesOnceWhenShown()
    {
        CountingDialog dialog;
        dialog.show();
        QCOMPARE(dialog.prepared, 1);
        QVERIFY(dialog.visibleWhenPrepared);
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.prepared, 1);
    }

    // The window system's own show (after a minimise) is not the program's.
    void windowSystemShowPreparesNothing()
    {
        CountingDialog dialog;
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Delivered as the window system does: sendEvent would clear the flag.
        static_cast<QObject &>(dialog).event(&restored);
        QCOMPARE(dialog.prepared, 0);
        dialog.show();
        QCOMPARE(dialog.prepared, 1);
    }
};

QTEST_MAIN(tst_firstshowdialog)
#include "tst_firstshowdialog.moc"
