#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxLexicalHandler.h"

#include <QList>

class Utf16Writer;

// A streaming rewrite of a chapter file: it receives the parse events of
// the old file and writes the new text to OutputFile as they come, echoing
// through XmlEcho. Comments, processing instructions, the document type and
// CDATA markers are not written. An entity's replacement text is echoed
// like the rest of the content: the document type that declared it is not
// carried over, so a reference could not be resolved in the new file.
class cSAXChapterFilter : public SaxContentHandler, public SaxLexicalHandler
{
public:
    void OutputFile(Utf16Writer &output);
    // Observer also receives the content events of the file read, in the
    // same pass: a command decides from what its rewrite reads (not owned).
    void Observe(SaxContentHandler &observer) { m_observers << &observer; }
    const QList<SaxContentHandler *> &observers() const { return m_observers; }
    // True after a parse in which the filter found what it was asked to
    // change; a rewrite that changed nothing leaves the file alone.
    virtual bool Changed() const = 0;

    // Passes on what is still held back.
    void endDocument() override;

protected:
    void write(QStringView text);
    void echoStartTag(const QString &localName, const SaxAttributes &attributes);
    void echoEndTag(const QString &localName);
    void echoText(QStringView run);

private:
    // Output is passed to the work file in pieces of about this many characters.
    static constexpr qsizetype Piece = 32768;
    void passOn(bool all);

    Utf16Writer *m_output = nullptr;
    QList<SaxContentHandler *> m_observers;
    QString m_held;
};
