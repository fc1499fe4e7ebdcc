#pragma once

#include "store/cSAXChapterFilter.h"

#include <QList>

// Gives a chapter file a new language: every chapter, subchapter and topic
// gets a title of language Lang holding a copy of its CurrentLanguage
// title, after its other titles (topic titles "uncomplete" and stamped
// now), and every topic an empty language block after its others. One
// filter serves every chapter file of the project in turn.
class cSAXAddLanguage : public cSAXChapterFilter
{
public:
    void Lang(const QString &abbreviation) { m_language = abbreviation; }

    // Every parse that succeeds changes the file.
    bool Changed() const override { return true; }

    void startDocument() override;
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    enum Form { TopicForm, ChapterForm };
    void writeCopy(Form form);

    QString m_language;
    QList<bool> m_ownerStack; // per open element: is it a chapter, subchapter or topic
    bool m_awaitingTitle = false;
    bool m_capturing = false;
    QString m_pending;
};
