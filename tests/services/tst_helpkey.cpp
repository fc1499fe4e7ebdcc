/*
 * Tests HelpKey against a help fixture copied into a temporary folder. contextOf walks a chain of
 * widgets by their object names and, for a given program, returns the context number from the
 * fixture's forms map, or 0 when no window in the map matches. A HelpKey object opens the matching
 * page in the help viewer for F1 and Shift+F1 and swallows the key, while Ctrl+F1 still reaches
 * the control. initTestCase must run first: it sets the help file, the English locale and the
 * scripted dialogs, and cleanupTestCase unsets the dialogs.
 */
#include "common/RecordingHelpViewer.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/help/InstalledHelp.h"
#include "services/HelpKey.h"
#include "store/mCommon.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Counts the presses of F1 that reach a widget.
class KeyCounter : public QObject
{
public:
    // Counts only F1 presses that reach the filtered widget. The filter returns false, so it never
    // stops an event itself.
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
            ++presses;
        return false;
    }
};

} // namespace

// F1 in any window: the context number the help's map gives the control in
// focus or the nearest window around it, program-qualified names first.
class tst_helpkey : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    ScriptedDialogs m_dialogs;

    // The map's text is read anew from the copied help on each call.
    QString formsMap() const { return InstalledHelp(m_folder.filePath(u"author.chm"_s)).formsMap(); }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::copyTree(TestSupport::fixture(u"help"_s), m_folder.path()));
        mCommon::SetHelpFile(m_folder.filePath(u"author.chm"_s));
        QLocale::setDefault(QLocale(QLocale::English));
        setDialogs(&m_dialogs);
    }
    void cleanupTestCase() { setDialogs(nullptr); }

    void contextOfFocus_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("contextId");
        // The first name is the window and the rest are nested children, the last one holding
        // focus. An unnamed widget between them leaves the number unchanged.
        QTest::newRow("a dialog's field") << u"Author"_s << QStringList{u"frmOutput"_s, u""_s, u"txtField"_s} << 4;
        QTest::newRow("the other program's variant first") << u"Translator"_s << QStringList{u"frmOutput"_s, u"txtField"_s} << 5;
        QTest::newRow("Author's main window") << u"Author"_s << QStringList{u"frmMain"_s, u"trvBook"_s} << 1;
        QTest::newRow("Translator's main window") << u"Translator"_s << QStringList{u"frmMain"_s, u"trvOther"_s} << 3;
        // The unnamed innermost widget sits inside "dEdit", so the editor's number 2 applies
        // rather than the main window's.
        QTest::newRow("the editor inside the main window") << u"Author"_s << QStringList{u"frmMain"_s, u"dEdit"_s, u""_s} << 2;
        QTest::newRow("a name differing in case") << u"Author"_s << QStringList{u"FRMOUTPUT"_s, u"txtField"_s} << 4;
        // When neither the window nor its control is in the map, the answer is 0.
        QTest::newRow("no window the map names") << u"Author"_s << QStringList{u"frmAbout"_s, u"cmdOK"_s} << 0;
    }
    void contextOfFocus()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, names);
        QFETCH(int, contextId);
        QWidget window;
        QWidget *widget = &window;
        window.setObjectName(names.first());
        // Each new widget is a child of the previous one and is freed with the window; contextOf
        // is given the innermost widget.
        for (const QString &name : names.mid(1)) {
            widget = new QWidget(widget);
            widget->setObjectName(name);
        }
        QCOMPARE(HelpKey::contextOf(widget, program, formsMap()), contextId);
    }

    // F1, with or without Shift, opens the page and goes no further;
    // Ctrl+F1 reaches the control.
    void helpKeyOpensThePage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << true;
        QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << false;
    }
    void helpKeyOpensThePage()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        QObject owner;
        // The HelpKey is given only a program name and a parent, which deletes it at the end of
        // the test. The test expects it to catch F1 sent to the field without being attached to
        // it.
        new HelpKey(u"Author"_s, &owner);
        RecordingHelpViewer viewer;
        QWidget window;
        window.setObjectName(u"frmOutput"_s);
        auto *field = new QLineEdit(&window);
        KeyCounter counter;
        field->installEventFilter(&counter);
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (opens) {
            // In the fixture, a field in "frmOutput" for Author leads to the "topic3" anchor of
            // the English chapter 2 page.
            QUrl page = QUrl::fromLocalFile(m_folder.filePath(u"help/en/ch02.html"_s));
            page.setFragment(u"topic3"_s);
            QCOMPARE(viewer.pages, QList<QUrl>{page});
            // Zero presses shows that the key was consumed before it reached the field.
            QCOMPARE(counter.presses, 0);
        } else {
            QVERIFY(viewer.pages.isEmpty());
            QCOMPARE(counter.presses, 1);
        }
    }
};

QTEST_MAIN(tst_helpkey)
#include "tst_helpkey.moc"
