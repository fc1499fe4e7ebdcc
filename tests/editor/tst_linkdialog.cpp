/*
 * Tests the link dialog by running it modally through a scripted dialog seam. LinkRun hands
 * frmLink a project, a cLink and a cOKorCancel, and registers a script that runs while the dialog
 * is shown. Form reaches the controls by object name. After the dialog closes, each test checks
 * what ended up in the link and the answer, and which messages the seam recorded. The sample
 * project is copied into a temporary folder and loaded once, and each test starts with the
 * language reset to English.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "common/TreeDump.h"
#include "editor/cLink.h"
#include "editor/frmLink.h"
#include "platform/ui/TreeView.h"
#include "store/cOKorCancel.h"
#include "store/cProject.h"
#include "store/mCommon.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The dialog's controls as a test reaches them.
struct Form
{
    // Declared first on purpose: the default initialisers below all call findChild on it, and
    // members are initialised in declaration order.
    QDialog &dialog;
    TreeView *tree = dialog.findChild<TreeView *>(u"trvTopics"_s);
    QRadioButton *local = dialog.findChild<QRadioButton *>(u"optLocal"_s);
    QRadioButton *web = dialog.findChild<QRadioButton *>(u"optURL"_s);
    QLineEdit *address = dialog.findChild<QLineEdit *>(u"txtURLAdress"_s);
    QLineEdit *description = dialog.findChild<QLineEdit *>(u"txtLinkDescription"_s);

    // The button is looked up again on each call, so these work on whichever dialog the Form
    // wraps.
    void insert() { dialog.findChild<QPushButton *>(u"cmdInsert"_s)->click(); }
    void cancel() { dialog.findChild<QPushButton *>(u"cmdCancel"_s)->click(); }
    QString selectedKey() const
    {
        // Gives an empty string when nothing is selected; the tests compare against QString() to
        // mean "no selection".
        const QList<QTreeWidgetItem *> items = tree->selectedItems();
        return items.isEmpty() ? QString() : static_cast<TreeNode *>(items.first())->Key();
    }
    // The colours of the nodes' texts, each once.
    QSet<QRgb> colours() const
    {
        // Walks every node of the tree. A set of size one therefore means all node texts share
        // that colour.
        QSet<QRgb> seen;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            seen << (*it)->foreground(0).color().rgb();
        return seen;
    }
    // The first node of the tag, or the node of the key.
    TreeNode *node(const QString &tagOrKey) const
    {
        // Keys are tried first. Only if no node has that key is the tree walked in iterator order
        // for the first node whose Tag matches. For example, "topic3" is found by key and "book"
        // by tag.
        if (TreeNode *keyed = tree->node(tagOrKey))
            return keyed;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (static_cast<TreeNode *>(*it)->Tag == tagOrKey)
                return static_cast<TreeNode *>(*it);
        }
        return nullptr;
    }
};

// The dialog's caller: its objects, shown through the dialog seam.
struct LinkRun
{
    // Kept outside the dialog so the test can read the link and the answer after show returns.
    cLink link;
    cOKorCancel answer;
    // Records the messages and dialogs shown during the run, and takes the script registered
    // through onForm.
    ScopedScriptedDialogs dialogs;

    // The project, link and answer are handed over before the dialog is shown. The script is
    // registered before showModal so that it runs on the dialog being shown.
    void show(cProject &project, const std::function<void(Form &)> &script)
    {
        frmLink dialog;
        dialog.SetProject(project);
        dialog.LinkElement(link);
        dialog.OKorCancel(answer);
        // The lambda captures script by reference; this is valid because show's frame lasts until
        // showModal returns.
        dialogs.onForm([&](QDialog &shown) {
            Form form{shown};
            script(form);
        });
        ::dialogs().showModal(dialog);
    }
};

// The exact texts of the two refusals: a local insert with no usable node, and a web insert with a
// field left empty.
const QString ChooseMessage = u"Topic or anchor must be selected!"_s;
const QString FillMessage = u"Both fields have to be filled!"_s;

} // namespace

// The link dialog over a copy of the sample project.
class tst_linkdialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by every test; it is loaded only in initTestCase and never reloaded.
    cProject m_project;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Dialogs::setProgramTitle(u"Author"_s);
        // The tests work on a copy of the sample, so nothing they do touches the source tree.
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_dir.path()));
        QVERIFY(m_project.Load(m_dir.filePath(u"Sample.vlp"_s)));
    }

    // Needed because treeOfTheBookInTheLanguage switches to German and the other tests expect
    // English.
    void init() { mCommon::CurrentLanguage = u"en"_s; }
    void cleanupTestCase() { mCommon::CurrentLanguage.clear(); }

    // With German chosen, the tree must match the German dump fixture while the window title stays
    // the same. The defaults are also checked: local mode, both web fields disabled with preset
    // texts, and no selection. A cancel leaves Change false and records no messages.
    void treeOfTheBookInTheLanguage()
    {
        mCommon::CurrentLanguage = u"de"_s;
        LinkRun run;
        run.show(m_project, [&](Form &form) {
            QCOMPARE(form.dialog.windowTitle(), u"Link Properties"_s);
            QCOMPARE(TreeDump::dump(*form.tree),
                     QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(u"trees/sample.de.link.dump"_s))));
            QVERIFY(form.tree->isEnabled());
            QVERIFY(form.local->isChecked());
            QVERIFY(!form.address->isEnabled());
            QCOMPARE(form.address->text(), u"http://"_s);
            QVERIFY(!form.description->isEnabled());
            QCOMPARE(form.description->text(), u"link description"_s);
            QCOMPARE(form.selectedKey(), QString());
            form.cancel();
        });
        QVERIFY(!run.answer.Change());
        QCOMPARE(run.dialogs.messages(), QStringList());
    }

    // choose is a node key or tag. Topics and anchors are accepted; book and chapter nodes are
    // refused, and so is an empty selection.
    void insertLocal_data()
    {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<bool>("inserted");
        QTest::newRow("topic") << u"topic3"_s << true;
        QTest::newRow("anchor gives its own identifier") << u"anchor2"_s << true;
        QTest::newRow("book refused") << u"book"_s << false;
        QTest::newRow("chapter refused") << u"chapter"_s << false;
        QTest::newRow("nothing selected") << QString() << false;
    }
    void insertLocal()
    {
        QFETCH(QString, choose);
        QFETCH(bool, inserted);
        LinkRun run;
        // A preset label makes it visible whether a refused insert leaves the link alone.
        run.link.setWebLabel(u"untouched"_s);
        QString text;
        run.show(m_project, [&](Form &form) {
            if (!choose.isEmpty()) {
                TreeNode *node = form.node(choose);
                QVERIFY(node);
                text = node->text();
                form.tree->setCurrentItem(node);
            }
            form.insert();
            // After insert, the dialog stays open exactly when the insert was refused.
            QCOMPARE(form.dialog.isVisible(), !inserted);
        });
        QCOMPARE(run.answer.Change(), inserted);
        if (!inserted) {
            QCOMPARE(run.dialogs.messages(), QStringList{ChooseMessage});
            QCOMPARE(run.dialogs.shown().last().style, int(Dialogs::Exclamation));
            QCOMPARE(run.link.WebLabel(), u"untouched"_s);
            return;
        }
        QVERIFY(run.link.IsLocal());
        QCOMPARE(run.link.Reference(), choose);
        // The web label becomes the node's text in double quotes; a node text of Intro would give
        // "Intro" with the quotes.
        QCOMPARE(run.link.WebLabel(), u'"' + text + u'"');
    }

    void presetLocal_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("selected");
        QTest::newRow("file URL of the project folder") << u"file://%1topic5"_s << u"topic5"_s;
        QTest::newRow("bare anchor identifier") << u"anchor3"_s << u"anchor3"_s;
        QTest::newRow("empty reference") << QString() << QString();
        QTest::newRow("no such node") << u"topic999"_s << QString();
        QTest::newRow("file URL of another folder") << u"file:///elsewhere/topic5"_s << QString();
    }
    void presetLocal()
    {
        QFETCH(QString, reference);
        QFETCH(QString, selected);
        LinkRun run;
        // The preset is read only when Change is already true, as presetIgnoredWithoutChange
        // shows.
        run.answer.setChange(true);
        run.link.setIsLocal(true);
        run.link.setReference(reference.contains(u"%1"_s) ? reference.arg(m_project.GetProjectFolder()) : reference);
        run.show(m_project, [&](Form &form) {
            QCOMPARE(form.selectedKey(), selected);
            QVERIFY(form.local->isChecked());
            QVERIFY(form.tree->isEnabled());
            // With nothing selected, insert is refused and the dialog stays open, so it is
            // cancelled, which ends with Change false.
            form.insert();
            if (form.dialog.isVisible())
                form.cancel();
        });
        QCOMPARE(run.answer.Change(), !selected.isEmpty());
        if (!selected.isEmpty())
            QCOMPARE(run.link.Reference(), selected);
    }

    // A non-local preset opens in web mode with the tree disabled and its texts grey. Clicking
    // local enables the tree, turns the texts black and disables the fields, but keeps their text.
    // Switching back and editing the description is what gets saved.
    void presetWebAndBack()
    {
        LinkRun run;
        run.answer.setChange(true);
        run.link.setReference(u"https://example.org/a?b=1&c=2"_s);
        run.link.setWebLabel(u"Example"_s);
        run.show(m_project, [&](Form &form) {
            QVERIFY(form.web->isChecked());
            QVERIFY(!form.tree->isEnabled());
            QCOMPARE(form.colours(), QSet<QRgb>{qRgb(120, 120, 120)});
            QVERIFY(form.address->isEnabled() && form.description->isEnabled());
            QCOMPARE(form.address->text(), u"https://example.org/a?b=1&c=2"_s);
            QCOMPARE(form.description->text(), u"Example"_s);

            form.local->click();
            QVERIFY(form.tree->isEnabled());
            QCOMPARE(form.colours(), QSet<QRgb>{qRgb(0, 0, 0)});
            QVERIFY(!form.address->isEnabled() && !form.description->isEnabled());
            QCOMPARE(form.address->text(), u"https://example.org/a?b=1&c=2"_s);

            form.web->click();
            form.description->setText(u"Changed"_s);
            form.insert();
        });
        QVERIFY(run.answer.Change());
        QVERIFY(!run.link.IsLocal());
        QCOMPARE(run.link.Reference(), u"https://example.org/a?b=1&c=2"_s);
        QCOMPARE(run.link.WebLabel(), u"Changed"_s);
    }

    // Change is false here, so the preset is ignored: the dialog shows its defaults and the link
    // keeps its reference.
    void presetIgnoredWithoutChange()
    {
        LinkRun run;
        run.link.setReference(u"https://example.org"_s);
        run.show(m_project, [&](Form &form) {
            QVERIFY(form.local->isChecked());
            QCOMPARE(form.address->text(), u"http://"_s);
            form.cancel();
        });
        QVERIFY(!run.answer.Change());
        QCOMPARE(run.link.Reference(), u"https://example.org"_s);
    }

    // A web insert needs both fields non-empty. Any empty field gives FillMessage and keeps the
    // dialog open.
    void webInsertNeedsBothFields_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("description");
        QTest::newRow("address without description") << u"http://x.org"_s << QString();
        QTest::newRow("description without address") << QString() << u"X"_s;
        QTest::newRow("both empty") << QString() << QString();
        QTest::newRow("both filled") << u"http://x.org"_s << u"X"_s;
    }
    void webInsertNeedsBothFields()
    {
        QFETCH(QString, address);
        QFETCH(QString, description);
        // Only the last row is expected to close the dialog and write the link.
        const bool filled = !address.isEmpty() && !description.isEmpty();
        LinkRun run;
        run.show(m_project, [&](Form &form) {
            form.web->click();
            form.address->setText(address);
            form.description->setText(description);
            form.insert();
            QCOMPARE(form.dialog.isVisible(), !filled);
        });
        QCOMPARE(run.answer.Change(), filled);
        QCOMPARE(run.dialogs.messages(), filled ? QStringList() : QStringList{FillMessage});
        if (filled) {
            QVERIFY(!run.link.IsLocal());
            QCOMPARE(run.link.Reference(), address);
            QCOMPARE(run.link.WebLabel(), description);
        }
    }

    // Closing through the window frame counts as cancel even after a refused insert. Change drops
    // from true to false and the web label keeps its preset.
    void frameCloseAfterRefusedInsertIsCancel()
    {
        LinkRun run;
        run.answer.setChange(true);
        run.link.setReference(u"https://example.org"_s);
        run.link.setWebLabel(u"Example"_s);
        run.show(m_project, [&](Form &form) {
            form.description->clear();
            form.insert();
            QVERIFY(form.dialog.isVisible());
            form.dialog.close();
        });
        QCOMPARE(run.dialogs.messages(), QStringList{FillMessage});
        QVERIFY(!run.answer.Change());
        QCOMPARE(run.link.WebLabel(), u"Example"_s);
    }

    // An unloaded project gives an empty tree. The first insert, still in local mode, is refused
    // once with ChooseMessage; the web insert that follows succeeds.
    void emptyBookPathLeavesOnlyWebLinks()
    {
        cProject none;
        LinkRun run;
        run.show(none, [&](Form &form) {
            QCOMPARE(form.tree->topLevelItemCount(), 0);
            form.insert();
            form.web->click();
            form.address->setText(u"http://x.org"_s);
            form.description->setText(u"X"_s);
            form.insert();
        });
        QCOMPARE(run.dialogs.messages(), QStringList{ChooseMessage});
        QVERIFY(run.answer.Change());
        QCOMPARE(run.link.Reference(), u"http://x.org"_s);
    }

    void damagedBookOpensWithoutPreset()
    {
        QTemporaryDir copy;
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), copy.path()));
        const QString chapter = copy.filePath(u"Sample/chapter3.xml"_s);
        QByteArray text = TestSupport::readAll(chapter);
        // Keeps the first half of the file's bytes (1000 bytes become 500), so the XML breaks
        // partway through. The project still loads.
        QVERIFY(TestSupport::writeAll(chapter, text.left(text.size() / 2)));
        cProject damaged;
        QVERIFY(damaged.Load(copy.filePath(u"Sample.vlp"_s)));
        LinkRun run;
        run.answer.setChange(true);
        run.link.setIsLocal(true);
        run.link.setReference(u"topic1"_s);
        run.show(damaged, [&](Form &form) {
            // What was read before the fault stays.
            QVERIFY(form.tree->node(u"topic1"_s));
            // The preset topic1 exists in the tree but is not selected.
            QCOMPARE(form.selectedKey(), QString());
            form.cancel();
        });
        // The second recorded dialog is the parser error, and the first message starts with its
        // text.
        QCOMPARE(run.dialogs.shown().at(1).caption, u"SAX parser error"_s);
        QVERIFY(run.dialogs.messages().first().startsWith(u"The SAX parser error!"_s));
        QVERIFY(!run.answer.Change());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(tst_linkdialog)
#include "tst_linkdialog.moc"
