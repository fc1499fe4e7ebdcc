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

#include <algorithm>
#include <utility>

BookPartRead::BookPartRead(const QList<Tree> &trees, const ProjectWatch::Read &read, BookEvents &book)
    : m_trees(trees)
    , m_read(read)
    , m_book(book)
{
}

bool BookPartRead::read()
{
    try {
        return parse();
    } catch (const VellumorError &error) {
        // A parse error has said what is wrong and where.
        if (error.number() != StoreError::ParseErrorShown)
            AfterLocks::msgBox(error.description(), Dialogs::Critical);
    }
    return false;
}

bool BookPartRead::parse()
{
    m_kept.clear();
    if (m_book.m_file == m_read.bookFile && m_book.m_bytes == m_read.book) {
        replay();
    } else {
        m_events.clear();
        m_parsingBook = true;
        const bool parsed = parseBytes(m_read.book, m_read.bookFile);
        m_parsingBook = false;
        if (!parsed)
            return false;
        m_book.m_file = m_read.bookFile;
        m_book.m_bytes = m_read.book;
        m_book.m_events = m_events;
    }
    if (!m_trees.isEmpty())
        checkIdentifiers(m_trees.first());
    return true;
}

void BookPartRead::replay()
{
    using Event = BookEvents::Event;
    for (const Event &event : std::as_const(m_book.m_events)) {
        switch (event.kind) {
        case Event::Start:
            startElement(event.uri, event.name, event.qName, event.attributes);
            break;
        case Event::End:
            endElement(event.uri, event.name, event.qName);
            break;
        case Event::Text:
            characters(event.name);
            break;
        case Event::Skipped:
            skippedEntity(event.name);
            break;
        case Event::EntityStart:
            startEntity(event.name);
            break;
        case Event::EntityEnd:
            endEntity(event.name);
            break;
        }
    }
}

void BookPartRead::keep(BookEvents::Event event)
{
    m_events.append(std::move(event));
}

void BookPartRead::skippedEntity(const QString &name)
{
    if (m_parsingBook)
        keep({BookEvents::Event::Skipped, {}, name, {}, {}});
    if (m_trees.isEmpty() || !m_trees.first().builder->inBook())
        return;
    if (const auto file = m_read.chapters.constFind(name); file != m_read.chapters.constEnd()) {
        readChapter(name, *file);
        return;
    }
    // Not read: a chapter whose file did not change, as it is on view.
    for (const Tree &tree : std::as_const(m_trees))
        if (const TreeNode *shown = tree.shown->node(name))
            tree.builder->keepChapter(*shown);
    m_kept.insert(name);
}

void BookPartRead::readChapter(const QString &entity, const ProjectWatch::FileBytes &file)
{
    if (file.bytes.isNull())
        throw StoreError(StoreError::FileError, QStringLiteral("The external entity \"%1\" is refused: the file does not exist.")
                                                    .arg(QFileInfo(file.path).fileName()));
    // The chapter's events are not the book file's own.
    const bool book = std::exchange(m_parsingBook, false);
    startEntity(entity);
    if (!parseBytes(file.bytes, file.path))
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file can not be read."));
    endEntity(entity);
    m_parsingBook = book;
}

bool BookPartRead::parseBytes(const QByteArray &bytes, const QString &path)
{
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(this);
    reader.setLexicalHandler(this);
    reader.setErrorHandler(&errors);
    return reader.parseBytes(bytes, path);
}

void BookPartRead::checkIdentifiers(const Tree &tree) const
{
    const TreeNode *book = tree.built->topLevelItemCount() ? tree.built->topLevelNodes().first() : nullptr;
    QList<const TreeNode *> read;
    for (int i = 0; book && i < book->Children(); ++i)
        if (!m_kept.contains(book->Child(i)->Key()))
            read << book->Child(i);
    while (!read.isEmpty()) {
        const TreeNode *node = read.takeLast();
        for (int i = 0; i < node->Children(); ++i)
            read << node->Child(i);
        TreeNode *other = tree.shown->node(node->Key());
        const TreeNode *chapter = other ? cTreeView::TopLevelChapter(other) : nullptr;
        if (chapter && chapter != other && m_kept.contains(chapter->Key()))
            throw StoreError(StoreError::InvalidArgument,
                             QStringLiteral("Duplicate identifier \"%1\" (in the chapters \"%2\" and \"%3\")")
                                 .arg(node->Key(), chapter->text(), cTreeView::TopLevelChapter(const_cast<TreeNode *>(node))->text()));
    }
}

void BookPartRead::startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                                const SaxAttributes &attributes)
{
    if (m_parsingBook) {
        SaxAttributeList kept;
        for (int i = 0; i < attributes.length(); ++i)
            kept.append({attributes.uri(i).toString(), attributes.localName(i).toString(), attributes.qName(i).toString(),
                         attributes.value(i).toString()});
        keep({BookEvents::Event::Start, namespaceURI, localName, qName, kept});
    }
    for (const Tree &tree : std::as_const(m_trees))
        tree.builder->startElement(namespaceURI, localName, qName, attributes);
}

void BookPartRead::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    if (m_parsingBook)
        keep({BookEvents::Event::End, namespaceURI, localName, qName, {}});
    for (const Tree &tree : std::as_const(m_trees))
        tree.builder->endElement(namespaceURI, localName, qName);
}

void BookPartRead::characters(QStringView chars)
{
    if (m_parsingBook)
        keep({BookEvents::Event::Text, {}, chars.toString(), {}, {}});
    for (const Tree &tree : std::as_const(m_trees))
        tree.builder->characters(chars);
}

bool BookPartRead::wantsText() const
{
    // The book file's text is kept whole, for whatever builder wants it again.
    return m_parsingBook || std::any_of(m_trees.cbegin(), m_trees.cend(), [](const Tree &tree) { return tree.builder->wantsText(); });
}

void BookPartRead::startEntity(const QString &name)
{
    if (m_parsingBook)
        keep({BookEvents::Event::EntityStart, {}, name, {}, {}});
    for (const Tree &tree : std::as_const(m_trees))
        tree.builder->startEntity(name);
}

void BookPartRead::endEntity(const QString &name)
{
    if (m_parsingBook)
        keep({BookEvents::Event::EntityEnd, {}, name, {}, {}});
    for (const Tree &tree : std::as_const(m_trees))
        tree.builder->endEntity(name);
}
