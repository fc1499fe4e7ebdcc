#pragma once

#include <QString>

// One form of the documented application in the context-help map: its
// name (Tag, the map's key), caption and context-help number. In the list
// handed to the context-record writer, Caption carries a topic's title
// path instead.
class cContextHelp
{
public:
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    QString ID() const { return m_id; }
    void setID(const QString &id) { m_id = id; }

private:
    QString m_caption;
    QString m_tag;
    QString m_id;
};
