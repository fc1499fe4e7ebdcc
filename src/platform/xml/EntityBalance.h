#pragma once

#include <QList>
#include <QString>

// Watches the external entities a parse expands for one that ends with
// elements still open (a chapter file cut short). The parser only notices
// that later, in the including document, and reports a line and column of
// that document; this names the entity's own file instead.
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

    // The file of the first expanded entity that ended unbalanced; empty when none did.
    QString unbalancedFile() const { return m_unbalancedFile; }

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
