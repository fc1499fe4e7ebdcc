/*
 * Rebuilds book trees from a follow read without parsing the book file again: SaxFanOut sends
 * every event to each tree's builder. parse replays the book content already read. Each chapter
 * entity the replay skips is either read in place from its file bytes, bracketed by startEntity
 * and endEntity, or kept as the shown tree has it, and its key goes into m_kept. After the replay,
 * checkIdentifiers compares the first built tree with the shown one. read turns a VellumorError
 * into false and a message.
 */
#include "store/tree/BookPartRead.h"

#include "platform/dialogs/AfterLocks.h"
#include "platform/error/VellumorError.h"
#include "platform/ui/TreeView.h"
#include "platform/xml/SaxReader.h"
#include "store/StoreError.h"
#include "store/cSAXErrorHandler.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QFileInfo>


namespace {

// The builders are listed in tree order, and the fan-out passes each event to all of them.
QList<SaxContentHandler *> buildersOf(const QList<BookPartRead::Tree> &trees)
{
    QList<SaxContentHandler *> builders;
    for (const BookPartRead::Tree &tree : trees)
        builders << tree.builder;
    return builders;
}

} // namespace

// m_read is held by reference, so the Read must outlive this reader.
BookPartRead::BookPartRead(const QList<Tree> &trees, const ProjectWatch::Read &read)
    : SaxFanOut(buildersOf(trees))
    , m_trees(trees)
    , m_read(read)
{
}

bool BookPartRead::read()
{
    try {
        parse();
        return true;
    } catch (const VellumorError &error) {
        // A parse error has said what is wrong and where.
        if (error.number() != StoreError::ParseErrorShown)
            AfterLocks::msgBox(error.description(), Dialogs::Critical);
    }
    // The result is false after any caught VellumorError; other exceptions pass out of read.
    return false;
}

void BookPartRead::parse()
{
    // Cleared so that a second read does not carry over the kept keys of the first.
    m_kept.clear();
    m_read.bookContent.replay(*this, *this);
    // Identifiers are checked in the first tree only.
    if (!m_trees.isEmpty())
        checkIdentifiers(m_trees.first());
}

void BookPartRead::skippedEntity(const QString &name)
{
    // While the first builder is not inside the book, a skipped entity is ignored; with no trees,
    // nothing is read or kept.
    if (m_trees.isEmpty() || !m_trees.first().builder->inBook())
        return;
    // chapters maps an entity name to the bytes read for it; only the chapters found there are
    // parsed.
    if (const auto file = m_read.chapters.constFind(name); file != m_read.chapters.constEnd()) {
        readChapter(name, *file);
        return;
    }
    // Not read: a chapter whose file did not change, as it is on view.
    for (const Tree &tree : std::as_const(m_trees))
        if (const TreeNode *shown = tree.shown->node(name))
            tree.builder->keepChapter(*shown);
    // The key is recorded even when no shown tree has that node.
    m_kept.insert(name);
}

void BookPartRead::readChapter(const QString &entity, const ProjectWatch::FileBytes &file)
{
    // Null bytes mean that the file was missing when it was read; the message names the file
    // without its folder.
    if (file.bytes.isNull())
        throw StoreError(StoreError::FileError, QStringLiteral("The external entity \"%1\" is refused: the file does not exist.")
                                                    .arg(QFileInfo(file.path).fileName()));
    // Opening the entity first lets the builders take its name as the top-level chapter's
    // identifier.
    startEntity(entity);
    // ParseErrorShown keeps read() from showing a second message for this error.
    if (!parseBytes(file.bytes, file.path))
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file can not be read."));
    endEntity(entity);
}

bool BookPartRead::parseBytes(const QByteArray &bytes, const QString &path)
{
    // A new reader is used for each file, with this fan-out as both content and lexical handler,
    // so the chapter's events reach every builder in the middle of the replay.
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(this);
    reader.setLexicalHandler(this);
    reader.setErrorHandler(&errors);
    return reader.parseBytes(bytes, path);
}

void BookPartRead::checkIdentifiers(const Tree &tree) const
{
    // The first top-level node of the built tree is the book; an empty tree leaves nothing to
    // check.
    const TreeNode *book = tree.built->topLevelItemCount() ? tree.built->topLevelNodes().first() : nullptr;
    QList<const TreeNode *> read;
    // Only read chapters are walked: kept ones hold nothing new. Their subtrees are walked
    // depth-first through a list used as a stack.
    for (int i = 0; book && i < book->Children(); ++i)
        if (!m_kept.contains(book->Child(i)->Key()))
            read << book->Child(i);
    while (!read.isEmpty()) {
        const TreeNode *node = read.takeLast();
        for (int i = 0; i < node->Children(); ++i)
            read << node->Child(i);
        TreeNode *other = tree.shown->node(node->Key());
        const TreeNode *chapter = other ? cTreeView::TopLevelChapter(other) : nullptr;
        // The shown node with the same key must lie inside a kept chapter and not be that chapter
        // itself. Example: topic "t5" is read under chapter A and shown under kept chapter B, so
        // this raises, naming "t5", B's title and A's title.
        if (chapter && chapter != other && m_kept.contains(chapter->Key()))
            throw StoreError(StoreError::InvalidArgument,
                             QStringLiteral("Duplicate identifier \"%1\" (in the chapters \"%2\" and \"%3\")")
                                 .arg(node->Key(), chapter->text(), cTreeView::TopLevelChapter(const_cast<TreeNode *>(node))->text()));
    }
}
