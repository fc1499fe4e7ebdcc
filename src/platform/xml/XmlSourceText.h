#pragma once

#include <QByteArray>
#include <QString>

// What the DOM does not keep of a document's text: whether it began with an
// XML declaration, and its document type declaration as written. Also the
// text of a line, for error messages.
struct XmlSourceText
{
    QString text;             // the whole document, decoded
    bool hasDeclaration = false;
    QString doctypeName;      // empty when there is no document type
    QString externalId;       // ' SYSTEM "x"' or ' PUBLIC "p" "x"' as written, or empty
    QString systemId;         // of the external document type
    bool hasInternalSubset = false;
    QString internalSubset;   // between "[" and "]", as written

    static XmlSourceText fromBytes(const QByteArray &bytes);
    static XmlSourceText fromText(const QString &text);
    // Line number (1-based) of text, without its line break.
    QString line(int number) const;

private:
    void scanProlog();
};
