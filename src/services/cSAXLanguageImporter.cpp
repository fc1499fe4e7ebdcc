/*
 * Imports one language's chapter titles and checked topics from a translated book into the open
 * project. Prepare lists the open project's chapters and the checked topics, then reads the
 * translated book through this handler. The handler captures chapter and subchapter titles and
 * lets m_topics cut out the checked topics. Those topics are merged into one TopicBatch per
 * chapter file, and every batch is staged into the change. Commit then retitles the project's
 * chapter list, for the main language only, and commits the change. Each title or topic handled
 * calls the optional step callback.
 */
#include "services/cSAXLanguageImporter.h"

#include "platform/ui/TreeView.h"
#include "platform/xml/XmlEcho.h"
#include "store/BookElements.h"
#include "store/StoreError.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "store/tree/cTreeView.h"

#include <QTreeWidgetItemIterator>

namespace {

const QString Topic = QStringLiteral("topic");
const QString Title = QStringLiteral("title");
const QString OneLang = QStringLiteral("onelang");

[[noreturn]] void fail(const QString &message)
{
    throw StoreError(StoreError::FileError, message);
}

} // namespace

bool cSAXLanguageImporter::Prepare(const QString &bookFile)
{
    m_chapterFiles.clear();
    m_chapterIDs.clear();
    // Chapter n is the nth child of the old tree's first top-level node. m_chapterIDs and
    // m_chapterFiles share that index, which TitleDone reads as ChapterCount - 1.
    for (int n = 1; TreeNode *chapter = GetChapterNode(*m_oldTree, n); ++n) {
        m_chapterIDs << chapter->Key();
        m_chapterFiles << m_project->getChapterFile(chapter->Key());
    }
    for (QTreeWidgetItemIterator it(m_newTree); *it; ++it) {
        const auto *node = static_cast<TreeNode *>(*it);
        // Only checked "topic" nodes of the translated tree are imported.
        if (node->Tag == Topic && node->Checked())
            m_checkedTopics << node->Key();
    }
    // m_topics keeps the text of each listed "topic" while this handler receives the same events.
    m_topics.CutElement(Topic);
    m_topics.TopicIDs(m_checkedTopics);
    if (!BookElements::readWholeBook(bookFile, *this))
        return false;
    MergeTopics();
    // Any batch that is not staged raises StoreError with the change's reason, before anything is
    // committed.
    for (const auto &batch : m_batches)
        if (batch->stage(*m_change) != WorkFile::Staged)
            fail(QStringLiteral("The chapter file \"%1\" cannot be rewritten! %2").arg(batch->chapterFile(), m_change->errorString()));
    return true;
}

void cSAXLanguageImporter::Commit()
{
    // The project file's chapter list holds the main language's chapter titles.
    for (const auto &[id, title] : std::as_const(m_retitled)) {
        // For any language other than the main one, the loop breaks at once and no chapter is
        // retitled.
        if (m_language != mCommon::CurrentLanguage)
            break;
        m_project->RetitleChapter(id, title);
    }
    // The change is committed only after the project's chapter list has been retitled.
    if (!m_change->commit())
        fail(m_change->errorString());
}

void cSAXLanguageImporter::startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                                        const SaxAttributes &attributes)
{
    // Every event reaches m_topics first, so topics are cut whatever the title capture does.
    m_topics.startElement(namespaceURI, localName, qName, attributes);
    if (localName == QLatin1String("chapter")) {
        ContainerName = localName;
        ++ChapterCount;
    } else if (localName == QLatin1String("subchapter") || localName == Topic) {
        ContainerName = localName;
        ElementID = attributes.value(u"id").toString();
    } else if (localName == Title && ContainerName != Topic && !ContainerName.isEmpty()
               && attributes.value(u"lang") == m_language) {
        Capturing = true;
    }
}

void cSAXLanguageImporter::characters(QStringView chars)
{
    m_topics.characters(chars);
    if (!Capturing)
        return;
    // CapturedText gathers the title as XmlEcho appends text for the batch, while m_plainTitle
    // gathers the trimmed pieces for the project file.
    XmlEcho::appendText(CapturedText, chars);
    m_plainTitle += XmlEcho::trimmedView(chars);
}

void cSAXLanguageImporter::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    m_topics.endElement(namespaceURI, localName, qName);
    if (localName == Title && Capturing)
        TitleDone();
}

// A chapter or subchapter title in the language has been read.
void cSAXLanguageImporter::TitleDone()
{
    if (ContainerName == QLatin1String("subchapter") && IsChecked(ElementID)) {
        BatchOf(ChapterFileOf(ElementID)).retitle(m_language, ElementID, CapturedText);
        Step();
    } else if (ContainerName == QLatin1String("chapter")) {
        // ChapterCount counts chapter starts, so the translated book's third chapter is matched
        // with the third chapter node and the third chapter file of the open project.
        TreeNode *translated = GetChapterNode(*m_newTree, ChapterCount);
        if (translated && translated->Checked()) {
            if (ChapterCount > m_chapterFiles.size())
                fail(QStringLiteral("The current project has no chapter %1!").arg(ChapterCount));
            // An empty id makes the batch retitle the chapter itself rather than one of its
            // subchapters.
            BatchOf(m_chapterFiles.at(ChapterCount - 1)).retitle(m_language, QString(), CapturedText);
            m_retitled.append({m_chapterIDs.at(ChapterCount - 1), m_plainTitle});
            Step();
        }
    }
    // The capture state is cleared whether or not the title was used.
    Capturing = false;
    CapturedText.clear();
    m_plainTitle.clear();
}

// Each checked topic's title and block in the language take the place of
// the open topic's; the open topic keeps everything else.
void cSAXLanguageImporter::MergeTopics()
{
    QHash<QString, QStringList> idsOf;
    for (const QString &id : std::as_const(m_checkedTopics))
        idsOf[ChapterFileOf(id)] << id;
    for (auto it = idsOf.cbegin(); it != idsOf.cend(); ++it) {
        TopicBatch &batch = BatchOf(it.key());
        if (!batch.read(it.value()))
            fail(QStringLiteral("The chapter file \"%1\" cannot be read!").arg(it.key()));
    }
    for (const QString &id : std::as_const(m_checkedTopics)) {
        TopicBatch &batch = BatchOf(ChapterFileOf(id));
        batch.replace(id, MergedTopic(batch, id));
        Step();
    }
}

QString cSAXLanguageImporter::MergedTopic(const TopicBatch &batch, const QString &id) const
{
    const QString open = batch.topicXml(id);
    const cSAXTopicExtractor::Cut translated = m_topics.cut(id);
    if (open.isEmpty() || translated.text.isEmpty())
        fail(QStringLiteral("The topic \"%1\" cannot be imported!").arg(id));
    // The last title and the last block of the language in the translated topic.
    QHash<QString, QStringView> kept;
    for (const cSAXTopicExtractor::Child &child : translated.children)
        if ((child.name == Title || child.name == OneLang) && child.lang == m_language)
            kept.insert(child.name, QStringView(translated.text).mid(child.from, child.to - child.from));
    QString merged;
    qsizetype copied = 0;
    // Each title and "onelang" block of the language in the open topic is replaced by the
    // translated one of the same kind. If the open topic has two such blocks, both receive the
    // last translated block.
    for (const cSAXTopicExtractor::Child &child : batch.children(id)) {
        if ((child.name != Title && child.name != OneLang) || child.lang != m_language)
            continue;
        // A kind the open topic has in the language but the translated topic lacks fails the
        // import.
        if (!kept.contains(child.name))
            fail(QStringLiteral("The topic \"%1\" has no %2 in the language to import!").arg(id, child.name));
        merged.append(QStringView(open).mid(copied, child.from - copied)).append(kept.value(child.name));
        copied = child.to;
    }
    return merged.append(QStringView(open).mid(copied));
}

TreeNode *cSAXLanguageImporter::GetChapterNode(TreeView &tree, int n)
{
    const QList<TreeNode *> roots = tree.topLevelNodes();
    // n is 1-based: n = 1 gives the first chapter, while 0 or a number beyond the children gives
    // null.
    if (roots.isEmpty() || n < 1 || n > roots.first()->Children())
        return nullptr;
    return roots.first()->Child(n - 1);
}

// A key the translated tree lacks counts as unchecked.
bool cSAXLanguageImporter::IsChecked(const QString &key) const
{
    const TreeNode *node = m_newTree->node(key);
    return node && node->Checked();
}

QString cSAXLanguageImporter::ChapterFileOf(const QString &key) const
{
    TreeNode *node = m_oldTree->node(key);
    TreeNode *chapter = node ? cTreeView::TopLevelChapter(node) : nullptr;
    // The top-level chapter's position among its parent's children indexes m_chapterFiles. An
    // unknown key, or a chapter without a parent, gives -1 and fails.
    const int position = chapter && chapter->Parent() ? chapter->Parent()->indexOfChild(chapter) : -1;
    if (position < 0 || position >= m_chapterFiles.size())
        fail(QStringLiteral("The current project has no \"%1\"!").arg(key));
    return m_chapterFiles.at(position);
}

TopicBatch &cSAXLanguageImporter::BatchOf(const QString &chapterFile)
{
    // An unknown file yields nullptr here, so a new batch is made. m_batches owns it and m_batchOf
    // finds it again, so each file gets exactly one batch.
    if (TopicBatch *batch = m_batchOf.value(chapterFile))
        return *batch;
    m_batches.push_back(std::make_unique<TopicBatch>(chapterFile));
    m_batchOf.insert(chapterFile, m_batches.back().get());
    return *m_batches.back();
}

void cSAXLanguageImporter::Step()
{
    if (m_step)
        m_step();
}
