#pragma once

#include "platform/xml/SaxContentHandler.h"

#include <QString>

// Lists the images a DocBook document shows: for every "imagedata" element,
// in document order, the project folder, its "fileref" and CR LF. An image
// shown twice is listed twice. Serves one parse.
class cSAXImageLister : public SaxContentHandler
{
public:
    void ProjectFolder(const QString &folder) { m_projectFolder = folder; }
    QString AllImages() const { return m_list; }

    // An "imagedata" without "fileref" raises StoreError.
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;

private:
    QString m_list;
    QString m_projectFolder;
};
