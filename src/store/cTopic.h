#pragma once

#include <QString>

class TreeNode;
class XmlNode;

// The topic shown in the editor: identifier, index entries, stamp and state
// in the current language, and its node in the book tree (not owned).
// The Extract operations read those values out of a topic's XML text and
// leave the object's fields alone; the caller stores their results.
class cTopic
{
public:
    QString ID() const { return m_id; }
    void setID(const QString &id) { m_id = id; }
    QString index() const { return m_index; }
    void setIndex(const QString &index) { m_index = index; }
    QString Stamp() const { return m_stamp; }
    void setStamp(const QString &stamp) { m_stamp = stamp; }
    ::TreeNode *TreeNode() const { return m_node; }
    void setTreeNode(::TreeNode *node) { m_node = node; }
    QString State() const { return m_state; }
    void setState(const QString &state) { m_state = state; }

    // The index entries of the current language's block as XML text:
    // <index transid="..."><primary>..</primary><secondary>..</secondary></index>...,
    // texts unescaped. A topic without the block raises StoreError after
    // the lookup's message.
    QString ExtractIndexes(const QString &topicXml) const;
    // The "state" and "stamp" of the current language's title; "" when
    // anything on the way is missing.
    QString ExtractState(const QString &topicXml) const;
    QString ExtractStamp(const QString &topicXml) const;

private:
    QString TitleAttribute(const QString &topicXml, const QString &attribute) const;
    // The first child element of parent named name and, unless attributeName
    // is empty, whose attribute equals attributeValue. A missing child is
    // reported and answers a null node; an element of that name without the
    // attribute raises StoreError.
    static XmlNode FindChild(const XmlNode &parent, const QString &name, const QString &attributeName = {},
                             const QString &attributeValue = {});

    QString m_state = QStringLiteral("uncomplete");
    ::TreeNode *m_node = nullptr;
    QString m_stamp;
    QString m_index;
    QString m_id;
};
