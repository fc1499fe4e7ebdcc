#pragma once

#include "editor/EditorDialog.h"
#include "ui_frmLink.h"

class cLink;
class cProject;

// Picks the target of a link: a topic or anchor of the book in the current
// language, or a web address with its text. Closed by Insert the answer box
// holds true and the link the choice; closed any other way it holds false and
// the link is untouched.
class frmLink : public EditorDialog, private Ui::frmLink
{
    Q_OBJECT

public:
    explicit frmLink(QWidget *owner = nullptr);

    // The caller's objects, set in this order, then OKorCancel, before the
    // modal showing; held only while it lasts.
    void SetProject(cProject &project);
    // Shown on load when the answer box holds true; written by Insert.
    void LinkElement(cLink &link);

    // Fills trvTopics from the project's book file; false when the book could
    // not be read whole (what was read stays).
    bool createTopicTree();

protected:
    void Form_Load() override;

private slots:
    void optURL_Click();
    void optLocal_Click();
    void cmdInsert_Click();
    void cmdCancel_Click();

private:
    // The preset link: its node selected, or web mode with its values.
    void showLink();
    void setNodesColor(const QColor &color);
    // The node the user has selected; null when none is.
    TreeNode *selectedNode() const;

    cProject *m_project = nullptr;
    cLink *m_link = nullptr;
};
