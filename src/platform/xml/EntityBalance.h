#pragma once

#include <QList>
#include <QString>

// Watches the external entities a parse expands for one that ends with
// elements still open, or inside markup (a chapter file cut short). The
// parser only notices that later, in the including document, and reports a
// line and column of that document; this names the entity's own file instead.
class EntityBalance
{
public:
    void entityStarted() { m_open.append({m_depth, QString()}); }
    void entityEnded();
    void elementStarted() { ++m_depth; }
    void elementEnded() { --m_depth; }
    // True at the first element of an entity, whose file is then given.
    bool needsFile() const { return !m_open.isEmpty() && m_open.last().file.isEmpty(); }
    void setFile(const QString &file) { m_open.last().file = file; }

    // The file of the first expanded entity that ended unbalanced or, when
    // none did, of the innermost one not ended (a file that ends inside a
    // tag, an attribute value or a comment is left that way); empty when
    // neither is known.
    QString suspectFile() const;

private:
    struct Open
    {
        int depth;
        QString file;
    };
    QList<Open> m_open;
    int m_depth = 0;
    QString m_unbalancedFile;
};
