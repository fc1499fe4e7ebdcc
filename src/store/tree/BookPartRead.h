#pragma once

#include "platform/xml/SaxAttributeList.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxLexicalHandler.h"
#include "store/ProjectWatch.h"

#include <QList>
#include <QSet>
#include <QString>

class cSAXTreeBuilder;
class TreeView;

// Builds the book trees anew from what a follow read (ProjectWatch::Read):
// the book file, and only the chapters whose files were read; every other
// chapter is kept as its tree shows it (its node alone, keyed by its
// identifier, among kept), for TreeFollow to leave what is inside it. One
// parse of each file serves every tree given (Translator's two).
//
// The built tree holds the same nodes as a read of the whole book, which
// also checks that no identifier is there twice: a chapter read that takes
// an identifier a kept chapter has raises StoreError.
//
// The book file's own events (its chapters' references among them) are
// kept in the window's BookEvents: while the book file's bytes stay the
// same, a follow gives them again instead of parsing it, which would cost
// a parser and an entity for each chapter.
class BookPartRead : public SaxContentHandler, public SaxLexicalHandler
{
public:
    // What a read of the book file passed on, outside its chapters.
    class BookEvents
    {
        friend class BookPartRead;
        struct Event
        {
            enum Kind { Start, End, Text, Skipped, EntityStart, EntityEnd } kind;
            QString uri;
            QString name; // the local name, the text or the entity's name
            QString qName;
            SaxAttributeList attributes;
        };
        QString m_file;
        QByteArray m_bytes;
        QList<Event> m_events;
    };

    // A builder filling built (its filler set), and the tree on view that is to follow built.
    struct Tree
    {
        cSAXTreeBuilder *builder;
        const TreeView *built;
        const TreeView *shown;
    };

    BookPartRead(const QList<Tree> &trees, const ProjectWatch::Read &read, BookEvents &book);

    // False after a parse error or an error the builders raise (an
    // identifier given twice), which the user is shown once no lock is held.
    bool read();
    // The keys of the chapters kept as shown.
    QSet<QString> kept() const { return m_kept; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    bool wantsText() const override;
    void startEntity(const QString &name) override;
    void endEntity(const QString &name) override;
    void skippedEntity(const QString &name) override;

private:
    bool parse();
    // Gives the book file's events kept in m_book again.
    void replay();
    // Keeps an event of the book file's own (while m_parsingBook).
    void keep(BookEvents::Event event);
    // One file's bytes through this reader, as the file at path.
    bool parseBytes(const QByteArray &bytes, const QString &path);
    // Reads the chapter's file in the place of its reference, as a read of the whole book does.
    void readChapter(const QString &entity, const ProjectWatch::FileBytes &file);
    // Raises StoreError when a chapter read holds an identifier a kept chapter has.
    void checkIdentifiers(const Tree &tree) const;

    QList<Tree> m_trees;
    const ProjectWatch::Read &m_read;
    BookEvents &m_book;
    QList<BookEvents::Event> m_events; // the book file's, as its parse gives them
    bool m_parsingBook = false;        // the book file is parsed, outside its chapters
    QSet<QString> m_kept;
};
