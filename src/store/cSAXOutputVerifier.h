#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "store/BookIds.h"
#include "store/ImageFolder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QtGlobal>

// Reads the book file with its chapters expanded and answers, for one
// language or for several in the same one parse, how many topics are
// unfinished, how many have no block in the language at all, and which
// images its blocks use and which of them are missing. Serves one parse,
// which an identifier given twice ends (BookIds): output would publish a
// topic the book tree cannot show.
//
// Image entries are the project folder followed by the image's "file" with
// "/" for "\"; each entry ends in CR LF. An image is there only when it is a
// plain file inside the project's "img" folder; of those not there, the
// absent ones have nothing at their path (no file, link or folder).
class cSAXOutputVerifier : public SaxContentHandler
{
public:
    // What the parse finds for one language.
    struct Findings
    {
        // Topics with a block of the language whose title there is missing
        // or not locked.
        qint16 uncompleted = 0;
        // Topics without a "onelang" of the language: nothing of them is
        // translated, whatever their titles say.
        qint16 withoutBlock = 0;
        QString missingImages;
        // The missing images that are not there at all, as against those
        // refused (outside the image folder, not a regular file).
        QString absentImages;
        QString allImages;
    };

    // The one language to verify.
    void Language(const QString &language) { Languages({language}); }
    // The languages to verify in the one parse.
    void Languages(const QStringList &languages);
    // The project folder, ending in "/".
    void ProjectFolder(const QString &folder);
    // The findings for each language, in the order given.
    const QList<Findings> &Found() const { return m_found; }

    // The first language's findings.
    QString MissingImages() const { return m_found.value(0).missingImages; }
    QString AbsentImages() const { return m_found.value(0).absentImages; }
    QString AllImages() const { return m_found.value(0).allImages; }
    qint16 UncompletedTopics() const { return m_found.value(0).uncompleted; }
    qint16 TopicsWithoutBlock() const { return m_found.value(0).withoutBlock; }
    // Every topic not finished in the first language, as Verify counts
    // them: the uncompleted ones and those without a block.
    int IncompleteTopics() const { return UncompletedTopics() + TopicsWithoutBlock(); }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    // The image lists are written whole once the book has been read.
    void endDocument() override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    bool wantsText() const override { return false; } // checks tags and attributes only
    // A block of a language not verified holds nothing to look at; in one
    // verified, only its images.
    bool wantsElements() const override;
    QStringView soughtElement() const override;

private:
    // What the topic being read has in one language.
    struct TopicState
    {
        bool hasBlock = false;
        bool hasTitle = false; // a title in the language
        bool unlocked = false; // its title in the language is not locked
    };

    // The index of a verified language, -1 for another one.
    int indexOf(QStringView language) const;
    void noteTitleState(const SaxAttributes &attributes);
    static void count(qint16 &counter);
    void listImage(const SaxAttributes &attributes);

    QStringList m_languages;
    QList<Findings> m_found;
    // The entries of one list that follow each other in the list of all:
    // [start, end) there.
    struct Run
    {
        qsizetype start = 0;
        qsizetype end = 0;
        bool operator==(const Run &) const = default;
    };
    // The image list of each language as it grows, with where its missing
    // and absent entries lie in it: those lists are written once the book
    // has been read, and share its text when they hold every entry (every
    // image missing).
    struct ImageEntries
    {
        QString all;
        QList<Run> missing;
        QList<Run> absent;
    };
    static void mark(QList<Run> &runs, Run entry);
    static QString entriesIn(const QString &all, const QList<Run> &runs);
    QList<ImageEntries> m_entries;
    QVarLengthArray<TopicState, 8> m_topic;
    int m_block = -1; // the verified language of the open "onelang", -1 for none
    bool m_inBlock = false;
    // The last container begun is a topic, and has not ended: its titles are
    // the topic's own.
    bool m_inTopicHead = false;
    QString m_projectFolder;
    ImageFolder m_images; // each distinct image looked up once per run
    BookIds m_ids;
};
