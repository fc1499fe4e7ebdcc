#pragma once

#include <QString>

// The values of one link as the link dialog and the element toolbar pass
// them: a local link names a topic or anchor, a web link an address.
class cLink
{
public:
    bool IsLocal() const { return m_isLocal; }
    void setIsLocal(bool isLocal) { m_isLocal = isLocal; }
    // A topic or anchor identifier (local) or the address (web).
    QString Reference() const { return m_reference; }
    void setReference(const QString &reference) { m_reference = reference; }
    // The text of a web link; of a local link chosen in the dialog, the
    // chosen node's text in double quotes.
    QString WebLabel() const { return m_webLabel; }
    void setWebLabel(const QString &label) { m_webLabel = label; }

private:
    bool m_isLocal = false;
    QString m_reference;
    QString m_webLabel;
};
