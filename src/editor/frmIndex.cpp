/*
 * Edits a topic's index fragment as a tree of keywords held in an IndexKeywordModel. Form_Load
 * parses the fragment from the caller's box into the model. A right-click on the tree opens one
 * menu whose entries fit the node under the mouse, and OK writes the fragment rebuilt from the
 * model back into the box. m_current is a persistent index that ties the menu commands to the node
 * the menu was opened on, even while the model changes. Any collapse is undone at once, so the
 * tree stays fully expanded.
 */
#include "editor/frmIndex.h"

#include "platform/dialogs/Dialogs.h"
#include "store/cString.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

// Label of every keyword inserted from the menu; it opens for editing at once.
const QString NewKeyword = QStringLiteral("New keyword");

} // namespace

frmIndex::frmIndex(QWidget *owner)
    : EditorDialog(owner)
    , mnuInsert(new QMenu(QStringLiteral("Insert"), this))
{
    setupUi(this);
    trvIndex->setModel(&m_keywords);
    mnuInsert->addAction(mnuInsertPrimary);
    mnuInsert->addAction(mnuInsertSecondary);
    // The separator is kept so it can be hidden together with Remove.
    mnuSep = mnuInsert->addSeparator();
    mnuInsert->addAction(mnuRemove);
    // Mouse presses arrive at the viewport, not at the view itself.
    trvIndex->viewport()->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmIndex::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmIndex::cmdCancel_Click);
    connect(mnuInsertPrimary, &QAction::triggered, this, &frmIndex::mnuInsertPrimary_Click);
    connect(mnuInsertSecondary, &QAction::triggered, this, &frmIndex::mnuInsertSecondary_Click);
    connect(mnuRemove, &QAction::triggered, this, &frmIndex::mnuRemove_Click);
    // closeEditor fires when a label edit ends, whether or not the text was kept.
    connect(trvIndex->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &frmIndex::trvIndex_AfterLabelEdit);
    connect(trvIndex, &QTreeView::collapsed, this, &frmIndex::trvIndex_Collapse);
}

void frmIndex::Indexes(cString &indexes)
{
    m_indexes = &indexes;
}

void frmIndex::Form_Load()
{
    // With no box or an empty fragment the tree stays empty.
    if (!m_indexes || m_indexes->TextString().isEmpty())
        return;
    if (!m_keywords.ParseIndexes(m_indexes->TextString())) {
        // OK on the empty tree would delete every keyword of the topic.
        dialogs().msgBox(QStringLiteral("The index words of this topic are damaged and can not be edited!"),
                         Dialogs::Exclamation);
        // Queued, so the rejection runs from the event loop after Form_Load has returned.
        QMetaObject::invokeMethod(this, &frmIndex::reject, Qt::QueuedConnection);
        return;
    }
    trvIndex->expandAll();
}

bool frmIndex::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == trvIndex->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::RightButton) {
            trvIndex_MouseDown(press->position().toPoint());
            // The press is consumed, so the view itself never handles a right-click.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmIndex::trvIndex_MouseDown(const QPoint &position)
{
    const QModelIndex node = trvIndex->indexAt(position);
    if (node.isValid()) {
        trvIndex->setCurrentIndex(node);
        // A click on empty space keeps the previous m_current.
        m_current = node;
    }
    // On empty space the menu offers only a new primary keyword. On a primary node it offers all
    // entries, and on a secondary node every entry except a new primary.
    const bool primary = IndexKeywordModel::isPrimary(node);
    mnuInsertPrimary->setVisible(!node.isValid() || primary);
    mnuInsertSecondary->setVisible(node.isValid());
    mnuSep->setVisible(node.isValid());
    mnuRemove->setVisible(node.isValid());
    mnuInsert->popup(trvIndex->viewport()->mapToGlobal(position));
}

void frmIndex::showAdded(const QModelIndex &node, bool edit)
{
    trvIndex->expand(node);
    trvIndex->setCurrentIndex(node);
    if (edit)
        trvIndex->edit(node);
}

void frmIndex::AddPrimaryNode(const QString &text, bool edit, const QString &key)
{
    const QModelIndex node = m_keywords.AddPrimaryNode(text, key);
    m_current = node;
    showAdded(node, edit);
}

void frmIndex::AddSecondaryNode(const QString &text, bool edit, const QString &key)
{
    // With no current node a secondary insert does nothing.
    if (!m_current.isValid())
        return;
    showAdded(m_keywords.AddSecondaryNode(m_current, text, key), edit);
}

void frmIndex::mnuInsertPrimary_Click()
{
    AddPrimaryNode(NewKeyword, true, QString());
}

void frmIndex::mnuInsertSecondary_Click()
{
    AddSecondaryNode(NewKeyword, true, QString());
}

void frmIndex::mnuRemove_Click()
{
    if (m_current.isValid())
        m_keywords.Remove(m_current);
}

void frmIndex::trvIndex_AfterLabelEdit()
{
    // The model is sorted again after each edited label.
    m_keywords.setSorted(true);
}

void frmIndex::trvIndex_Collapse(const QModelIndex &node)
{
    // Reopens a collapsed node at once, keeping the tree always expanded.
    trvIndex->expand(node);
}

void frmIndex::cmdOK_Click()
{
    // The whole fragment is rebuilt from the model, so removed nodes drop out of it.
    m_indexes->setTextString(m_keywords.BuildIndexes());
    confirm();
}

void frmIndex::cmdCancel_Click()
{
    reject();
}
