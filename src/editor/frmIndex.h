#pragma once

#include "editor/EditorDialog.h"
#include "editor/IndexKeywordModel.h"
#include "ui_frmIndex.h"

#include <QPersistentModelIndex>

class QMenu;
class cString;

// Edits the index keywords of the shown topic as a tree of primary and
// secondary keywords, always expanded, through a right-click menu. OK writes
// the new index fragment into the caller's box; every other way out (Cancel,
// the window frame, a fragment that cannot be read) leaves it as it was and
// answers false.
class frmIndex : public EditorDialog, private Ui::frmIndex
{
    Q_OBJECT

public:
    explicit frmIndex(QWidget *owner = nullptr);

    // The caller's boxes, set in this order, then OKorCancel, before the
    // modal showing. On entry the fragment to edit; OK writes the new one into it.
    void Indexes(cString &indexes);

protected:
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuInsertPrimary_Click();
    void mnuInsertSecondary_Click();
    void mnuRemove_Click();
    void trvIndex_AfterLabelEdit();
    void trvIndex_Collapse(const QModelIndex &node);

private:
    void trvIndex_MouseDown(const QPoint &position);
    void AddPrimaryNode(const QString &text, bool edit, const QString &key);
    void AddSecondaryNode(const QString &text, bool edit, const QString &key);
    // Selects the new node and opens its label when edit is set.
    void showAdded(const QModelIndex &node, bool edit);

    IndexKeywordModel m_keywords;
    QMenu *mnuInsert;
    QAction *mnuSep;
    cString *m_indexes = nullptr;
    // The node the menu commands work on.
    QPersistentModelIndex m_current;
};
