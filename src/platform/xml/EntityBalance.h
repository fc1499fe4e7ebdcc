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
    // An entity read from file starts.
    void entityStarted(const QString &file) { m_open.append({m_depth, file, false}); }
    // The innermost entity ends: false, with its file, when it held no element.
    bool entityEnded(QString *file);
    void elementStarted();
    void elementEnded() { --m_depth; }

    // The file of the first expanded entity that ended unbalanced or, when
    // none did, of the innermost one not ended (a file that ends inside a
    // tag, an attribute value, a comment or its XML declaration is left that
    // way); empty when neither is known.
    QString suspectFile() const;

private:
    struct Open
    {
        int depth;
        QString file;
        bool hadElement;
    };
    QList<Open> m_open;
    int m_depth = 0;
    QString m_unbalancedFile;
};
