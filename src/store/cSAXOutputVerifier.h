#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "store/ImageFolder.h"

#include <QString>
#include <QtGlobal>

// Reads the book file with its chapters expanded and answers, for one
// language, how many topics are unfinished and which images its blocks use
// and which of them are missing. Serves one parse.
//
// Image entries are the project folder followed by the image's "file" with
// "/" for "\"; each entry ends in CR LF. An image is there only when it is a
// plain file inside the project's "img" folder.
class cSAXOutputVerifier : public SaxContentHandler
{
public:
    void Language(const QString &language) { m_language = language; }
    // The project folder, ending in "/".
    void ProjectFolder(const QString &folder);
    QString MissingImages() const { return m_missingImages; }
    QString AllImages() const { return m_allImages; }
    qint16 UncompletedTopics() const { return m_uncompleted; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;

private:
    void countTitle(const SaxAttributes &attributes);
    void listImage(const SaxAttributes &attributes);

    bool m_inLanguage = false;
    QString m_container;
    qint16 m_uncompleted = 0;
    QString m_missingImages;
    QString m_allImages;
    QString m_language;
    QString m_projectFolder;
    ImageFolder m_images; // each distinct image looked up once per run
};
