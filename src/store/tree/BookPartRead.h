#pragma once

#include "platform/xml/SaxFanOut.h"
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
// The book file is not parsed again: its content comes as the follow's
// outline read it (ProjectWatch::Read::bookContent).
class BookPartRead : public SaxFanOut
{
public:
    // A builder filling built (its filler set), and the tree on view that is to follow built.
    struct Tree
    {
        cSAXTreeBuilder *builder;
        const TreeView *built;
        const TreeView *shown;
    };

    BookPartRead(const QList<Tree> &trees, const ProjectWatch::Read &read);

    // False after a parse error of a chapter or an error the builders raise
    // (an identifier given twice), which the user is shown once no lock is held.
    bool read();
    // The keys of the chapters kept as shown.
    QSet<QString> kept() const { return m_kept; }

    void skippedEntity(const QString &name) override;

private:
    void parse();
    // One file's bytes through this reader, as the file at path.
    bool parseBytes(const QByteArray &bytes, const QString &path);
    // Reads the chapter's file in the place of its reference, as a read of the whole book does.
    void readChapter(const QString &entity, const ProjectWatch::FileBytes &file);
    // Raises StoreError when a chapter read holds an identifier a kept chapter has.
    void checkIdentifiers(const Tree &tree) const;

    QList<Tree> m_trees;
    const ProjectWatch::Read &m_read;
    QSet<QString> m_kept;
};
