/*
 * Runs the context-help assigning window: the map is read into m_forms and the forms tree, then
 * the whole book is read into the topic tree by cSAXHelpContextTopic, which is given the forms
 * tree and m_pairs so that topics can be matched with forms. Commands change m_forms, m_pairs and
 * the trees' pictures in memory only, working on the form and topic that clicks last stored in
 * m_selectedForm and m_selectedTopic. OK stages every chapter file with records built from the
 * pairs, merges m_forms onto the map as its file holds it, and commits both in one StagedRewrite.
 * Load File instead copies a chosen map over the project's at once and reloads the window.
 */
#include "services/frmContextHelp.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/UserState.h"
#include "platform/xml/XmlDocument.h"
#include "services/ContextHelpMap.h"
#include "services/ContextHelpTree.h"
#include "services/cSAXHelpContextTopic.h"
#include "services/cSAXHelpContextUpdate.h"
#include "services/frmContextHelpRecord.h"
#include "store/BookElements.h"
#include "store/SingleFileWrite.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/cOKorCancel.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"
#include "store/tree/cTreeView.h"

#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QFileInfo>
#include <QShowEvent>

using namespace ContextHelpTree;

namespace {

// The smallest window, in twips.
constexpr int MinimumWidth = 10000;
constexpr int MinimumHeight = 4000;

// Background of every top-level form whose Tag (its identifier) equals the clicked form's, set by
// UpdateFormCount; all other forms get white.
const QColor GroupColor(210, 210, 210);
// UserState key for the folder Load File last opened, kept apart from other dialogs' folders.
const QString MapFolderKey = QStringLiteral("context help map");

void tell(const QString &text, int icon = Dialogs::Exclamation)
{
    dialogs().msgBox(text, Dialogs::OKOnly | icon);
}

// A write that failed: why, and that the project is as it was.
void refuse(const QString &reason)
{
    tell(MessageText::unchanged(reason, QString()), Dialogs::Critical);
}

// The topic's titles below the book's, joined with "\".
QString titlePath(const TreeNode *topic)
{
    QStringList titles;
    // Walks from the topic itself up to the node with no parent, which is left out. Example: Book
    // > "Setup" > "Printing" gives "Setup\Printing". The topic must not be null.
    for (const TreeNode *node = topic; node->Parent(); node = node->Parent())
        titles.prepend(node->text());
    return titles.join(QLatin1Char('\\'));
}

} // namespace

// Topics first, then forms; the constructor and FitTrees treat both alike.
QList<QTreeView *> frmContextHelp::trees() const
{
    return {trvTopics, trvForms};
}

frmContextHelp::frmContextHelp(const QWidget *mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_mainWindow(mainWindow)
{
    setupUi(this);
    setMinimumSize(FormPlacement::twipsToPixels(MinimumWidth), FormPlacement::twipsToPixels(MinimumHeight));
    // Column 0 sizes to its contents and the last section does not stretch, so a long line widens
    // the column and the tree scrolls sideways instead of cutting the line.
    for (QTreeView *tree : trees()) {
        tree->header()->setStretchLastSection(false);
        tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    }
    connect(cmdAdd, &QPushButton::clicked, this, &frmContextHelp::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmContextHelp::cmdRemove_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmContextHelp::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmContextHelp::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmContextHelp::cmdDelete_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmContextHelp::cmdClear_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmContextHelp::cmdLoad_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmContextHelp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmContextHelp::cmdCancel_Click);
    connect(trvForms, &QTreeWidget::itemClicked, this, &frmContextHelp::trvForms_NodeClick);
    connect(trvTopics, &QTreeWidget::itemClicked, this, &frmContextHelp::trvTopics_NodeClick);
}

void frmContextHelp::SetProject(cProject &project)
{
    m_project = &project;
}

void frmContextHelp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows raised by the window system, such as restoring a minimized window, do not reload;
    // every other show runs Form_Load again.
    if (event->spontaneous())
        return;
    // Closed once the showing has begun: a modal loop not yet running would miss it.
    if (!Form_Load())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void frmContextHelp::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmContextHelp::done(int result)
{
    // Every close, by OK, Cancel or a failed load, passes here, so pairs, forms and selections are
    // dropped before the dialog ends.
    Form_Unload();
    QDialog::done(result);
}

bool frmContextHelp::Form_Load()
{
    // The forms tree is filled with whatever was read even when the map failed; the book is then
    // not read at all, and the window is still sized and placed before it closes.
    const bool mapRead = LoadForms();
    FillFormsTree();
    const bool built = mapRead && BuildTopicTree();
    FitTrees();
    FormPlacement::placeOver(*this, m_mainWindow, 0.5, 0.5);
    return built;
}

// The window widens until both trees show their longest line whole, as far
// as the screen allows; narrower, a tree scrolls sideways instead of cutting
// its lines.
void frmContextHelp::FitTrees()
{
    int missing = 0;
    // missing is the largest shortfall, over both trees, between column 0's content width and the
    // tree's visible width.
    for (const QAbstractItemView *tree : trees())
        missing = qMax(missing, tree->sizeHintForColumn(0) - tree->viewport()->width());
    if (missing <= 0)
        return;
    // Both trees share the window's width alike.
    const int most = screen()->availableGeometry().width() - (frameGeometry().width() - width());
    // The frame's extra width is subtracted so the whole window fits the screen. Example: width
    // 800, missing 120, most 1000 gives min(1040, 1000) = 1000.
    resize(qMin(width() + 2 * missing, most), height());
}

void frmContextHelp::Form_Unload()
{
    // The node pointers are nulled because the trees are rebuilt or closed after this, and would
    // leave them dangling.
    m_selectedForm = m_selectedTopic = nullptr;
    while (!m_pairs.isEmpty())
        m_pairs.removeLast();
    m_forms.clear();
}

// The trees and buttons follow the layout; the window keeps its least size.
void frmContextHelp::Form_Resize()
{
    if (isMinimized())
        return;
    const QSize least = minimumSize();
    // expandedTo keeps the larger of each dimension, so only the side below its least size grows.
    if (width() < least.width() || height() < least.height())
        resize(size().expandedTo(least));
}

bool frmContextHelp::LoadForms()
{
    return ContextHelpMap::read(ContextHelpMap::path(m_project->GetProjectFolder()), m_forms);
}

void frmContextHelp::FillFormsTree()
{
    // Sorting is off while nodes are added so each lands last, then the whole tree is sorted once
    // by column 0.
    trvForms->setSortingEnabled(false);
    trvForms->Clear();
    trvForms->setImageList(pictures());
    for (int i = 0; i < m_forms.count(); ++i)
        AddFormNode(m_forms.at(i));
    trvForms->setSortingEnabled(true);
    trvForms->sortItems(0, Qt::AscendingOrder);
}

bool frmContextHelp::BuildTopicTree()
{
    cTreeView filler;
    filler.SetTree(trvTopics, pictures());
    // The previous topics are cleared so a reload after Load File starts from an empty tree.
    filler.ClearTree();
    cSAXHelpContextTopic reader;
    reader.SetTreeView(&filler);
    reader.SetFormsTreeView(trvForms);
    reader.SetMatches(m_pairs);
    try {
        return BookElements::readWholeBook(m_project->getBookFile(), reader);
    } catch (const VellumorError &error) {
        // A book that cannot be read is told here, and the false result closes the window.
        tell(error.description(), Dialogs::Critical);
        return false;
    }
}

bool frmContextHelp::FormExists(const QString &name) const
{
    return m_forms.contains(name);
}

void frmContextHelp::SelectSameIdForms(TreeNode *node, int image, int selectedImage)
{
    // Every form of node's group gets the same pair of pictures, so a group always shows as one.
    for (TreeNode *member : group(node)) {
        member->setImage(image);
        member->setSelectedImage(selectedImage);
    }
}

void frmContextHelp::UpdateFormCount(TreeNode *node)
{
    m_selectedForm = node;
    int members = 0;
    // Only top-level nodes are compared; the count includes node itself, since its Tag equals its
    // own.
    for (TreeNode *form : trvForms->topLevelNodes()) {
        const bool same = form->Tag == node->Tag;
        form->setBackground(0, same ? GroupColor : QColor(Qt::white));
        members += same ? 1 : 0;
    }
    lblNumForms->setText(QString::number(members));
}

void frmContextHelp::SetSelectedTopic(TreeNode *node)
{
    m_selectedTopic = node;
}

bool frmContextHelp::CheckSelections() const
{
    // Only nodes tagged "topic" can be paired; chapter nodes of the topic tree are refused.
    if (!m_selectedTopic || m_selectedTopic->Tag != QLatin1String("topic")) {
        tell(QStringLiteral("Topic must be selected on the left side!"));
        return false;
    }
    if (!m_selectedForm) {
        tell(QStringLiteral("Form(s) must be selected on the right side!"));
        return false;
    }
    return true;
}

void frmContextHelp::cmdAdd_Click()
{
    if (!CheckSelections())
        return;
    // A topic takes one group and a group one topic, so both sides must be free before a pair is
    // made.
    if (isAssigned(m_selectedTopic)) {
        tell(QStringLiteral("Topic has already assigned form(s)!"));
        return;
    }
    if (isAssigned(m_selectedForm)) {
        tell(QStringLiteral("Form(s) has already assigned topic!"));
        return;
    }
    // The pair names the clicked form only; PairOfGroup finds it from any member of its group.
    m_pairs.append(cPair(m_selectedForm, m_selectedTopic));
    ShowAssignments(m_selectedTopic, m_selectedForm);
}

// Every pair of the topic with a form of the group goes: a topic read with
// two records of one group is then free, and two topics of one title are
// told apart by their nodes.
void frmContextHelp::cmdRemove_Click()
{
    if (!CheckSelections())
        return;
    if (!isAssigned(m_selectedTopic)) {
        tell(QStringLiteral("Topic has not assigned form(s)!"));
        return;
    }
    if (!isAssigned(m_selectedForm)) {
        tell(QStringLiteral("Form(s) has not assigned topic!"));
        return;
    }
    const QList<TreeNode *> forms = group(m_selectedForm);
    m_pairs.removeIf([&](const cPair &pair) {
        return pair.topicNode() == m_selectedTopic && forms.contains(pair.formNode());
    });
    ShowAssignments(m_selectedTopic, m_selectedForm);
}

// The pictures of a topic and a group as the pairs now have them.
void frmContextHelp::ShowAssignments(TreeNode *topic, TreeNode *form)
{
    // Pictures are set from what remains in m_pairs, so a removal that leaves another pair of the
    // group keeps it shown as assigned.
    markAssigned(topic, PairOfTopic(topic) != nullptr);
    const bool formAssigned = PairOfGroup(form) != nullptr;
    SelectSameIdForms(form, formAssigned ? Assigned : Unassigned, formAssigned ? AssignedSelected : UnassignedSelected);
}

void frmContextHelp::cmdNew_Click()
{
    cContextHelp record;
    if (!ShowRecord(record))
        return;
    // A new record whose name is taken is dropped after the record dialog, and nothing changes.
    if (FormExists(record.Tag())) {
        tell(QStringLiteral("Form with same name already exists!"));
        return;
    }
    m_forms.add(record);
    TreeNode *node = AddFormNode(record);
    trvForms->sortItems(0, Qt::AscendingOrder);
    // The node is sorted into place first, so its neighbours are those of its final position.
    TakeNeighbourImages(node);
}

void frmContextHelp::cmdEdit_Click()
{
    TreeNode *node = FormToChange(QStringLiteral("Form has already assigned topic! It is not possible to edit it!"));
    if (!node)
        return;
    cContextHelp *record = m_forms.find(node->Key());
    // The dialog edits a copy, so Cancel or a name clash leaves the stored record as it was.
    cContextHelp edited = *record;
    if (!ShowRecord(edited))
        return;
    const bool renamed = edited.Tag() != record->Tag();
    if (renamed && FormExists(edited.Tag())) {
        tell(QStringLiteral("Form with same name already exists!"));
        return;
    }
    // The node's key follows the record's new name, which later lookups by node->Key() rely on.
    if (renamed)
        node->setKey(edited.Tag());
    *record = edited;
    node->setText(formText(edited));
    node->Tag = edited.ID();
    trvForms->sortItems(0, Qt::AscendingOrder);
    TakeNeighbourImages(node);
    // Its group may have changed with its identifier.
    UpdateFormCount(node);
}

void frmContextHelp::cmdDelete_Click()
{
    TreeNode *node = FormToChange(QStringLiteral("Form has already assigned topic! It is not possible to delete it!"));
    if (!node)
        return;
    // The selection is cleared before the node goes, so m_selectedForm never points at a removed
    // node.
    if (m_selectedForm == node)
        m_selectedForm = nullptr;
    m_forms.remove(node->Key());
    trvForms->Remove(node);
}

// The pairs go with their forms: their topics are free again.
void frmContextHelp::cmdClear_Click()
{
    if (dialogs().msgBox(QStringLiteral("Are you sure you want to remove all forms?"),
                         Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2)
        == Dialogs::No)
        return;
    // Topics are marked free while the pairs still name them; after clearing, no pair or form is
    // left to point at.
    for (const cPair &pair : std::as_const(m_pairs))
        markAssigned(pair.topicNode(), false);
    m_pairs.clear();
    m_selectedForm = nullptr;
    trvForms->Clear();
    m_forms.removeAll();
    lblNumForms->setText(QStringLiteral("0"));
}

void frmContextHelp::cmdLoad_Click()
{
    Dialogs::FileRequest request;
    request.filter = QStringLiteral("XML file (*.xml)|*.xml|All files (*.*|*.*");
    // Starts in the folder last chosen, else the project folder; the chosen folder is remembered
    // even if the file then proves unusable.
    request.folder = UserState::startFolder(MapFolderKey, m_project->GetProjectFolder());
    const QString chosen = dialogs().openFile(request);
    if (chosen.isEmpty())
        return;
    UserState::rememberFolder(MapFolderKey, chosen);
    if (!QFileInfo::exists(chosen)) {
        tell(MessageText::fileDoesNotExist(chosen));
        return;
    }
    // Validated against its own document type; no external entity is read.
    XmlDocument document;
    document.setResolveExternals(false);
    if (!document.load(chosen)) {
        tell(QStringLiteral("File is not valid!"));
        return;
    }
    if (!CopyMap(chosen))
        return;
    // A copied map replaces the window's unsaved forms and pairs: everything is read again from
    // the new map and the book, and a failed read closes the window.
    Form_Unload();
    if (!Form_Load())
        reject();
}

// The project's own map is kept as it is; another file replaces it in one
// step, under the map's lock, so that no other program's write of the map
// falls between.
bool frmContextHelp::CopyMap(const QString &chosen)
{
    const QString map = ContextHelpMap::path(m_project->GetProjectFolder());
    // Choosing the project's own map copies nothing, and only the reload follows.
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(map).canonicalFilePath())
        return true;
    QFile source(chosen);
    if (!source.open(QIODevice::ReadOnly)) {
        refuse(FileMessage::cannotRead(source));
        return false;
    }
    // The whole file is read before the map's lock is taken, so the lock is held only for the
    // replacing.
    const QByteArray bytes = source.readAll();
    QString error;
    {
        // The write and its lock live only inside this block, so refuse below is told after the
        // lock has been let go.
        const SingleFileWrite write(m_project->GetProjectFile(), map);
        error = write.refusal();
        if (error.isEmpty() && FileReplace::replace(map, bytes, &error))
            return true;
    }
    refuse(error);
    return false;
}

// The chapter files and the map change together or not at all; the map
// takes only the forms changed here, onto what its file holds then.
void frmContextHelp::cmdOK_Click()
{
    const QString projectFile = m_project->GetProjectFile();
    // Checked before anything is staged, so a full disk stops OK with nothing written.
    if (!mCommon::HasFreeSpace(projectFile)) {
        tell(mCommon::FreeSpaceMessage(projectFile));
        return;
    }
    std::optional<QString> failure;
    try {
        failure = WriteChanges();
    } catch (const VellumorError &error) {
        // A refusal is told as a warning rather than a critical error; on every failure the window
        // stays open with its changes.
        if (error.number() == StoreError::Refused) {
            tell(MessageText::unchanged(error.description(), QString()));
            return;
        }
        failure = error.description();
    }
    if (!failure)
        accept();
    else if (!failure->isEmpty()) // a parse error has been shown already
        refuse(*failure);
}

std::optional<QString> frmContextHelp::WriteChanges()
{
    // staged is destroyed when WriteChanges returns, before cmdOK_Click tells any failure.
    StagedRewrite staged(m_project->GetProjectFile(), QStringLiteral("Context help records"));
    if (!StageChapterFiles(staged))
        return staged.errorString();
    const QString map = ContextHelpMap::path(m_project->GetProjectFolder());
    // The map is held before it is read, so the copy read and merged is the one the commit
    // replaces.
    staged.hold(map);
    ContextHelpForms now;
    // readForChange reads through the change, so it sees the map as staged; an empty reason means
    // its parse error was already told.
    if (!ContextHelpMap::readForChange(staged.current(map), now))
        return QString();
    ContextHelpMap::merge(now, m_forms);
    if (staged.stage(map, ContextHelpMap::text(now)) != WorkFile::Staged || !staged.commit())
        return staged.errorString();
    return std::nullopt;
}

bool frmContextHelp::StageChapterFiles(StagedRewrite &staged)
{
    QList<cContextHelp> records;
    for (const cPair &pair : std::as_const(m_pairs)) {
        // The record is copied from m_forms by the form's key and given the topic's title path as
        // its caption; every pair's form must still be in m_forms.
        cContextHelp record = *m_forms.find(pair.formNode()->Key());
        record.setCaption(titlePath(pair.topicNode()));
        records << record;
    }
    cSAXHelpContextUpdate filter;
    filter.DataIn(records);
    cStack files;
    m_project->getChapterFiles(files);
    // Every chapter file is staged through the same filter and records; the first failure stops,
    // leaving the reason in staged.
    while (files.Count() > 0) {
        if (staged.stage(files.Pop(), filter) != WorkFile::Staged)
            return false;
    }
    return true;
}

void frmContextHelp::cmdCancel_Click()
{
    reject();
}

void frmContextHelp::trvForms_NodeClick(QTreeWidgetItem *item)
{
    // Both trees hold only TreeNode items, which the cast relies on.
    auto *node = static_cast<TreeNode *>(item);
    UpdateFormCount(node);
    if (!isAssigned(node))
        return;
    // The topic of the form's group is made current, scrolled to and stored as the selected topic.
    if (const cPair *pair = PairOfGroup(node)) {
        trvTopics->setCurrentItem(pair->topicNode());
        trvTopics->scrollToItem(pair->topicNode());
        SetSelectedTopic(pair->topicNode());
    }
}

void frmContextHelp::trvTopics_NodeClick(QTreeWidgetItem *item)
{
    auto *node = static_cast<TreeNode *>(item);
    SetSelectedTopic(node);
    // Chapters and free topics only become the selection; the forms tree follows just an assigned
    // topic.
    if (node->Tag != QLatin1String("topic") || !isAssigned(node))
        return;
    if (const cPair *pair = PairOfTopic(node)) {
        trvForms->setCurrentItem(pair->formNode());
        trvForms->scrollToItem(pair->formNode());
        UpdateFormCount(pair->formNode());
    }
}

const cPair *frmContextHelp::PairOfTopic(const TreeNode *topic) const
{
    // The pointer is into m_pairs and stays valid only until the list changes.
    for (const cPair &pair : m_pairs)
        if (pair.topicNode() == topic)
            return &pair;
    return nullptr;
}

// The group is searched from form outwards, as a click finds it.
const cPair *frmContextHelp::PairOfGroup(TreeNode *form) const
{
    for (const TreeNode *member : group(form))
        for (const cPair &pair : m_pairs)
            if (pair.formNode() == member)
                return &pair;
    return nullptr;
}

// The node the forms tree shows selected, when it is not assigned; null
// after telling the user why not. A node that focus alone made current is
// not chosen.
TreeNode *frmContextHelp::FormToChange(const QString &assignedRefusal) const
{
    TreeNode *node = trvForms->selectedNode();
    if (!node || !node->isSelected()) {
        tell(QStringLiteral("No form is selected!"));
        return nullptr;
    }
    if (isAssigned(node)) {
        tell(assignedRefusal);
        return nullptr;
    }
    return node;
}

bool frmContextHelp::ShowRecord(cContextHelp &record)
{
    // result records whether the record dialog closed with OK; record holds the edits either way.
    cOKorCancel result;
    frmContextHelpRecord form(m_mainWindow, this);
    form.Form(record);
    form.OKorCancel(result);
    dialogs().showModal(form);
    return result.Change();
}

TreeNode *frmContextHelp::AddFormNode(const cContextHelp &record)
{
    // A form node is keyed by its name, tagged with its identifier and starts as unassigned.
    TreeNode *node = trvForms->Add(nullptr, TreeView::Last, record.Tag(), formText(record), Unassigned);
    node->Tag = record.ID();
    node->setSelectedImage(UnassignedSelected);
    return node;
}

// A form joining an assigned group shows as assigned.
void frmContextHelp::TakeNeighbourImages(TreeNode *node)
{
    // Both neighbours are checked; when both share the group, the previous one's pictures are
    // taken, being applied last.
    for (TreeNode *neighbour : {node->Next(), node->Previous()}) {
        if (neighbour && neighbour->Tag == node->Tag) {
            node->setImage(neighbour->Image());
            node->setSelectedImage(neighbour->SelectedImage());
        }
    }
}
