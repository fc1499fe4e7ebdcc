#pragma once

#include "services/ContextHelpForms.h"
#include "services/cPair.h"
#include "ui_frmContextHelp.h"

#include <QDialog>
#include <QList>
#include <optional>

class cProject;
class QTreeWidgetItem;
class StagedRewrite;

// "Context Help ID Assigning": ties the forms of the documented application
// (the context-help map) to help topics. Forms sharing a number are a group,
// assigned to at most one topic. Changes stay in the window until OK, which
// writes the context records of every chapter file and the map together, or
// nothing; only "Load File" writes at once.
class frmContextHelp : public QDialog, private Ui::frmContextHelp
{
    Q_OBJECT

public:
    // The window sits over mainWindow.
    explicit frmContextHelp(const QWidget *mainWindow, QWidget *parent = nullptr);

    // The project to map, held while the window is shown.
    void SetProject(cProject &project);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void cmdLoad_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void trvForms_NodeClick(QTreeWidgetItem *item);
    void trvTopics_NodeClick(QTreeWidgetItem *item);

private:
    // False when the map or the book could not be read whole: the window
    // then closes, so that OK cannot write a part as the whole.
    bool Form_Load();
    void FitTrees();
    QList<QTreeView *> trees() const;
    void Form_Unload();
    void Form_Resize();
    bool LoadForms();
    void FillFormsTree();
    bool BuildTopicTree();
    bool FormExists(const QString &name) const;
    void SelectSameIdForms(TreeNode *node, int image, int selectedImage);
    void UpdateFormCount(TreeNode *node);
    void SetSelectedTopic(TreeNode *node);

    // Shared steps of the commands.
    bool CheckSelections() const;
    TreeNode *FormToChange(const QString &assignedRefusal) const;
    TreeNode *AddFormNode(const cContextHelp &record);
    void TakeNeighbourImages(TreeNode *node);
    // Shows the record dialog on record; whether it was closed with OK.
    bool ShowRecord(cContextHelp &record);
    // The first pair of topic, or of a form of form's group; null when none.
    const cPair *PairOfTopic(const TreeNode *topic) const;
    const cPair *PairOfGroup(TreeNode *form) const;
    void ShowAssignments(TreeNode *topic, TreeNode *form);
    bool CopyMap(const QString &chosen);
    // Why the changes were not written, told once no lock is held ("" after
    // a parse error, which has been told); none when they were. Raises
    // StoreError::Refused where another program changed a form changed here.
    std::optional<QString> WriteChanges();
    // False when a chapter file was not staged (see the change's errorString).
    bool StageChapterFiles(StagedRewrite &staged);

    const QWidget *m_mainWindow;
    cProject *m_project = nullptr;
    ContextHelpForms m_forms;
    QList<cPair> m_pairs;
    TreeNode *m_selectedForm = nullptr;
    TreeNode *m_selectedTopic = nullptr;
};
