#include "support/TranslatorFixture.h"

#include "common/TestSupport.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/ToolbarButtons.h"
#include "platform/ui/TreeView.h"

#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

TranslatorFixture::TranslatorFixture()
{
    TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_folder.path());
}

TranslatorFixture::~TranslatorFixture() = default;

translator::frmMain &TranslatorFixture::start(const QStringList &commandLine)
{
    m_window = std::make_unique<translator::frmMain>(commandLine);
    // The project of the command line opens from the event loop.
    if (!QTest::qWaitFor([this] { return !m_window->StartPending(); }, TestSupport::WaitLimit))
        qFatal("The project of the command line did not open.");
    return *m_window;
}

translator::frmMain &TranslatorFixture::startOnSample()
{
    start({projectFile()});
    settle();
    return *m_window;
}

// The change is put off twice: by the box's timer, and again by each wait
// it meets (a preview's page load). A fixed pause does not cover that on a
// busy machine; the change would then run inside whatever event loop comes
// next, a dialog's among them, behind the test's back. It has run once the
// window's language is the box's; with no project open there is none to run.
void TranslatorFixture::settle()
{
    const translator::frmMain &window = *m_window;
    QVERIFY(QTest::qWaitFor([&window] {
        return !window.timChangeLang.isActive() && (!window.ProjectIsOpen() || window.TargetLanguage == window.GetTargetLang());
    }, TestSupport::WaitLimit));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QAction *TranslatorFixture::item(const QString &name) const
{
    if (auto *menu = m_window->findChild<QMenu *>(name))
        return menu->menuAction();
    return m_window->findChild<QAction *>(name);
}

QAction *TranslatorFixture::button(const QString &key) const
{
    return ToolbarButtons::find(*m_window->findChild<QToolBar *>(QStringLiteral("tlbCommon")), key);
}

TreeView *TranslatorFixture::tree(const QString &name) const
{
    return m_window->findChild<TreeView *>(name);
}

QTabWidget *TranslatorFixture::tabs(const QString &name) const
{
    return m_window->findChild<QTabWidget *>(name);
}

QComboBox *TranslatorFixture::comboBox(const QString &name) const
{
    return m_window->findChild<QComboBox *>(name);
}

QString TranslatorFixture::statusText(int panel) const
{
    return m_window->findChild<StatusBar *>(QStringLiteral("sbrStatus"))->Panels(panel)->Text();
}

void TranslatorFixture::chooseTargetLanguage(const QString &item)
{
    QComboBox *box = comboBox(QStringLiteral("cmbLangs"));
    const int index = box->findText(item);
    box->setCurrentIndex(index);
    emit box->activated(index);
    settle();
}

QStringList TranslatorFixture::dump(const TreeView &tree)
{
    // The image list's keys by number.
    static const QStringList keys{QString(),
                                  QStringLiteral("book"),
                                  QStringLiteral("chapter"),
                                  QStringLiteral("chapter_open"),
                                  QStringLiteral("topic_c"),
                                  QStringLiteral("topic_c_a"),
                                  QStringLiteral("topic_u"),
                                  QStringLiteral("topic_u_a")};
    QStringList lines;
    for (const TreeNode *node : translator::frmMain::NodesInOrder(tree))
        lines << QStringList{node->Tag,
                             node->Key(),
                             keys.value(node->Image()),
                             keys.value(node->SelectedImage()),
                             keys.value(node->ExpandedImage()),
                             node->FullPath()}
                         .join(QLatin1Char('|'))
                     + (node->Untranslated() ? QStringLiteral("|untranslated") : QString());
    return lines;
}
