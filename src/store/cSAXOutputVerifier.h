#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "store/BookIds.h"
#include "store/ImageFolder.h"

#include <QString>
#include <QtGlobal>

// Reads the book file with its chapters expanded and answers, for one
// language, how many topics are unfinished, how many have no block in the
// language at all, and which images its blocks use and which of them are
// missing. Serves one parse, which an identifier given twice ends
// (BookIds): output would publish a topic the book tree cannot show.
//
// Image entries are the project folder followed by the image's "file" with
// "/" for "\"; each entry ends in CR LF. An image is there only when it is a
// plain file inside the project's "img" folder; of those not there, the
// absent ones have nothing at their path (no file, link or folder).
class cSAXOutputVerifier : public SaxContentHandler
{
public:
    void Language(const QString &language) { m_language = language; }
    // The project folder, ending in "/".
    void ProjectFolder(const QString &folder);
    QString MissingImages() const { return m_missingImages; }
    QString AbsentImages() const { return m_absentImages; }
    QString AllImages() const { return m_allImages; }
    // Topics with a block of the language whose title there is missing or
    // not locked.
    qint16 UncompletedTopics() const { return m_uncompleted; }
    // Topics without a "onelang" of the language: nothing of them is
    // translated, whatever their titles say.
    qint16 TopicsWithoutBlock() const { return m_withoutBlock; }
    // Every topic not finished in the language, as Verify counts them: the
    // uncompleted ones and those without a block.
    int IncompleteTopics() const { return m_uncompleted + m_withoutBlock; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    bool wantsText() const override { return false; } // checks tags and attributes only

private:
    void noteTitleState(const SaxAttributes &attributes);
    static void count(qint16 &counter);
    void listImage(const SaxAttributes &attributes);

    bool m_inLanguage = false;
    QString m_container;
    qint16 m_uncompleted = 0;
    qint16 m_withoutBlock = 0;
    bool m_topicHasBlock = false;
    bool m_topicHasTitle = false; // the topic has a title in the language
    bool m_topicUnlocked = false; // the topic's title in the language is not locked
    QString m_missingImages;
    QString m_absentImages;
    QString m_allImages;
    QString m_language;
    QString m_projectFolder;
    ImageFolder m_images; // each distinct image looked up once per run
    BookIds m_ids;
};
