#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "store/ElementMatch.h"

#include <QString>
#include <QStringList>

// What a chapter file holds now of one top-level chapter, subchapter or
// topic: whether it is there, its title in one language, and the titles of
// the subchapters and topics right inside it. A command reads it under the
// lock of its change, so that it decides from the file, not from what its
// window shows. One reading serves one parse.
class ElementNow : public SaxContentHandler
{
public:
    // element: "chapter" (the file's top-level chapter: id ""),
    // "subchapter" or "topic"; titles in language. An element without a
    // title in language is told by its title in fallback, if any, as a
    // window shows an element not translated yet.
    ElementNow(const QString &element, const QString &id, const QString &language, const QString &fallback = {});

    // Reads chapterFile; false after a parse error, which the user is shown.
    bool read(const QString &chapterFile);
    // Reads chapterFile only as far as the element's titles: title() alone
    // is told (a top-level chapter's title opens its file, which need not be
    // read whole for it).
    bool readTitle(const QString &chapterFile);
    bool found() const { return m_found; }
    // The element's first title in the language, as text.
    QString title() const;
    // The first title in the language (or the fallback) of each subchapter
    // and topic right inside it, in the file's order.
    QStringList contents() const { return m_contents; }
    // Their identifiers, in the same order.
    QStringList contentIds() const { return m_contentIds; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    bool wantsText() const override { return m_inTitle || m_inFallback; }

private:
    ElementMatch m_match;
    QString m_language;
    QString m_fallback;
    bool m_found = false;
    QString m_title;
    QStringList m_contents;
    QStringList m_contentIds;
    int m_level = 0;         // open elements of the match, itself included; 0 outside it
    bool m_inChild = false;  // inside a subchapter or topic right inside the match
    bool m_inTitle = false;  // in a title of the language that is taken
    bool m_titled = false;   // the match, or the child at hand, has its title
    bool m_inFallback = false;      // in a title of the fallback language that is taken
    bool m_fallbackTitled = false;  // the match, or the child at hand, has its fallback title
    QString m_fallbackTitle;        // the match's
    QString m_childFallback;        // the child's at hand
    bool m_titleOnly = false; // the parse ends once the match's titles are past
    QString m_text;
};
