/*
 * Lets the user pick a link target, either a topic or anchor from the book tree or a web address
 * with its text. On load it fills trvTopics from the project's book with cSAXLinkTreeBuild, then
 * presets the controls from the given link. The tree must come first, because a local preset is
 * found by its node key. Two option buttons switch between the tree and the web fields, greying
 * the nodes while web mode is on. Insert writes the choice into the link.
 */
#include "editor/frmLink.h"

#include "editor/cLink.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "store/BookElements.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXLinkTreeBuild.h"
#include "store/tree/cTreeView.h"

#include <QTreeWidgetItemIterator>

namespace {

// Text colour of every node while the web address option is chosen.
const QColor GreyedNode(120, 120, 120);

} // namespace

frmLink::frmLink(QWidget *owner)
    : EditorDialog(owner)
{
    setupUi(this);
    connect(optURL, &QRadioButton::clicked, this, &frmLink::optURL_Click);
    connect(optLocal, &QRadioButton::clicked, this, &frmLink::optLocal_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmLink::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLink::cmdCancel_Click);
}

void frmLink::SetProject(cProject &project)
{
    m_project = &project;
}

void frmLink::LinkElement(cLink &link)
{
    m_link = &link;
}

void frmLink::Form_Load()
{
    // A book that could not be read whole opens without the preset values.
    if (createTopicTree() && showsGivenValues() && m_link)
        showLink();
}

bool frmLink::createTopicTree()
{
    // Binds trvTopics with the link-tree pictures and empties it, so each filling starts from
    // nothing.
    cTreeView filler;
    filler.SetTree(trvTopics, BookTreePictures::linkTree());
    filler.ClearTree();
    // With no project the empty tree counts as read whole, so the preset is still shown.
    if (!m_project)
        return true;
    cSAXLinkTreeBuild reader;
    reader.SetTreeView(&filler);
    try {
        // The reader's own answer is returned; a VellumorError counts as an incomplete book.
        return BookElements::readWholeBook(m_project->getBookFile(), reader);
    } catch (const VellumorError &) {
        // A damaged element ends the reading; the tree keeps what was read.
        return false;
    }
}

void frmLink::showLink()
{
    // setChecked emits no clicked signal, so the handler is called by hand to switch the controls.
    if (!m_link->IsLocal()) {
        optURL->setChecked(true);
        optURL_Click();
        txtURLAdress->setText(m_link->Reference());
        txtLinkDescription->setText(m_link->WebLabel());
        return;
    }
    // A local link with no reference just leaves the tree as it is.
    if (m_link->Reference().isEmpty())
        return;
    // The reference is stripped against the project folder into a node key; a key with no node
    // selects nothing.
    const QString key = mCommon::StripFileUrl(m_link->Reference(), m_project ? m_project->GetProjectFolder() : QString());
    if (TreeNode *node = trvTopics->node(key)) {
        trvTopics->setCurrentItem(node);
        trvTopics->scrollToItem(node);
    }
}

void frmLink::setNodesColor(const QColor &color)
{
    for (QTreeWidgetItemIterator it(trvTopics); *it; ++it)
        (*it)->setForeground(0, color);
}

void frmLink::optURL_Click()
{
    trvTopics->setEnabled(false);
    setNodesColor(GreyedNode);
    txtURLAdress->setEnabled(true);
    txtLinkDescription->setEnabled(true);
}

void frmLink::optLocal_Click()
{
    trvTopics->setEnabled(true);
    setNodesColor(Qt::black);
    txtURLAdress->setEnabled(false);
    txtLinkDescription->setEnabled(false);
}

TreeNode *frmLink::selectedNode() const
{
    TreeNode *node = trvTopics->selectedNode();
    // The tree can name a node that is not selected; that counts as none.
    return node && node->isSelected() ? node : nullptr;
}

void frmLink::cmdInsert_Click()
{
    if (optLocal->isChecked()) {
        const TreeNode *node = selectedNode();
        // Only topic and anchor nodes can be targets; any other tag is refused.
        if (!node || (node->Tag != QLatin1String("topic") && node->Tag != QLatin1String("anchor"))) {
            dialogs().msgBox(QStringLiteral("Topic or anchor must be selected!"), Dialogs::Exclamation);
            return;
        }
        m_link->setIsLocal(true);
        m_link->setReference(node->Key());
        // A local link's label is the node text in double quotes, e.g. Intro becomes "Intro".
        m_link->setWebLabel(QLatin1Char('"') + node->text() + QLatin1Char('"'));
    } else {
        if (txtURLAdress->text().isEmpty() || txtLinkDescription->text().isEmpty()) {
            dialogs().msgBox(QStringLiteral("Both fields have to be filled!"), Dialogs::Exclamation);
            return;
        }
        m_link->setIsLocal(false);
        m_link->setReference(txtURLAdress->text());
        m_link->setWebLabel(txtLinkDescription->text());
    }
    confirm();
}

void frmLink::cmdCancel_Click()
{
    reject();
}
