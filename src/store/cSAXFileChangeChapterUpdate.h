#pragma once

#include "store/ElementMatch.h"
#include "store/cSAXChapterFilter.h"

// Retitles a subchapter (10, CutElement "subchapter" and SubID) or the
// top-level chapter (11, CutElement "chapter", no SubID) in the language
// Lang (Author passes CurrentLanguage, Translator the target language):
// the whole text of the element's own title of that language becomes
// xmlIn, written unchanged (callers escape it), however many runs it came
// in; an element without a title of that language gets one after its other
// titles. Titles nested deeper stay.
class cSAXFileChangeChapterUpdate : public cSAXChapterFilter
{
public:
    void SubID(const QString &id) { m_match.id = id; }
    void xmlIn(const QString &title) { m_title = title; }
    void Action(qint32 action) { m_action = action; }
    void CutElement(const QString &name) { m_match.name = name; }
    void Lang(const QString &language) { m_lang = language; }

    // False when the element is not in the file.
    bool Changed() const override { return m_changed; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    // The new title where the element has none in Lang.
    void addTitle();

    ElementMatch m_match;
    QString m_title;
    QString m_lang;
    qint32 m_action = 0;
    bool m_matched = false;
    int m_level = 0;
    bool m_inTitle = false; // inside the title whose text is replaced
    bool m_titled = false;  // the element's title in Lang has been written
    bool m_changed = false;
};
