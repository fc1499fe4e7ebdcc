#pragma once

#include <QList>
#include <QString>

class HtmlDocument;
class HtmlNode;
class cXMLDoc;

// The editor-HTML half of the topic converter.
// Showing, it builds the page body from the codes the topic XML walker sends;
// saving, it walks the page body and drives a topic XML builder, deciding what
// each element means, cutting the base URL off sources and link targets,
// keeping each translation identifier once and deriving column widths from
// the text of the table cells. One object serves one conversion.
class cHTMLDoc
{
public:
    // The editor's base folder, cut from "file://" sources and link targets.
    void setBaseDocURL(const QString &url) { m_baseDocURL = url; }
    // Binds the page (not owned); its body is built into and walked.
    void SetDoc(HtmlDocument *document);
    // Drives xmlDoc with the whole page. On a failure the user is told why and
    // the answer is false: the topic XML is then incomplete and must not be used.
    bool StartParsing(cXMLDoc &xmlDoc);
    // The same walk without a message: a failure throws (ConversionError
    // names the part of the page the topic has no place for).
    void Convert(cXMLDoc &xmlDoc);

    void SendAttrib(int code, const QString &value);
    void SendElem(int code);
    void SendText(const QString &text);

    // The text without the characters XML 1.0 does not allow.
    static QString XmlCharacters(const QString &text);

    // A table's attributes on the page: its number of columns and its
    // column widths (separated by blanks) as the topic had them when shown.
    static const QString ReadColumns;
    static const QString ReadWidths;

private:
    HtmlNode *current() const;
    void append(const QString &name);
    void SetAttribute(const QString &name, const QString &value);
    void setAttributeOn(HtmlNode *node, const QString &name, const QString &value);
    void up(int levels);
    HtmlNode *tableOrCurrent();
    void holdEmptyTitle();
    void endLink();
    static HtmlNode *FindChildByTag(HtmlNode *parent, const QString &tagName);

    // textOwner: the element whose rule applies to text below node; wrappers
    // the walker does not know hand on the owner they were given.
    void WalkNode(HtmlNode *node, cXMLDoc &xmlDoc, HtmlNode *textOwner = nullptr);
    void walkText(HtmlNode *owner, const QString &text, cXMLDoc &xmlDoc);
    void walkElement(HtmlNode *element, HtmlNode *textOwner, cXMLDoc &xmlDoc);
    void walkContainer(HtmlNode *element, int open, cXMLDoc &xmlDoc);
    void walkParagraph(HtmlNode *paragraph, cXMLDoc &xmlDoc);
    void walkLink(HtmlNode *link, cXMLDoc &xmlDoc);
    void walkBlock(HtmlNode *block, int open, int attribute, const QString &value, cXMLDoc &xmlDoc);
    void walkImage(HtmlNode *paragraph, cXMLDoc &xmlDoc);
    void walkOrphanCaption(HtmlNode *caption, cXMLDoc &xmlDoc);
    void walkTable(HtmlNode *paragraph, cXMLDoc &xmlDoc);
    void walkRow(HtmlNode *row, cXMLDoc &xmlDoc);
    void walkCell(HtmlNode *cell, cXMLDoc &xmlDoc);
    void walkNoticeItem(HtmlNode *item, cXMLDoc &xmlDoc);
    void sendColumns(cXMLDoc &xmlDoc);
    void sendReadColumns(const HtmlNode *table, cXMLDoc &xmlDoc);
    void sendTransId(HtmlNode *element, cXMLDoc &xmlDoc);
    void sendClass(HtmlNode *element, cXMLDoc &xmlDoc);

    HtmlDocument *m_document = nullptr;
    HtmlNode *m_root = nullptr;
    bool m_documentSet = false;
    HtmlNode *m_current = nullptr;
    QString m_baseDocURL;
    HtmlNode *m_imageMarker = nullptr;
    HtmlNode *m_tableMarker = nullptr;
    HtmlNode *m_captionReturn = nullptr;
    int m_columnIndex = 0;
    int m_dataRows = 0;
    QList<qint32> m_columns;
    qint32 m_cellTextLength = 0;
    QString m_seenIds;
    // The text of the link or anchor being walked, so far.
    QString m_linkText;
};
