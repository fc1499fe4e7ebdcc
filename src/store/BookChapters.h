#pragma once

#include "platform/xml/SaxDeclHandler.h"
#include "platform/xml/SaxRecording.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The chapters a book file names, in the book's order: the entity of each
// chapter reference and the file its declaration names. Read from the book
// file alone, its chapters not expanded, so it costs a read of that small
// file only. The book file's own content is kept as a recording, to be
// given to the readers of the book's trees in the place of another parse.
class BookChapters : public SaxRecording, public SaxDeclHandler
{
public:
    struct Chapter
    {
        QString entity;
        QString file; // a path in the book's folder; "" when the declaration names none there
    };

    // Reads bytes of the book file at bookFile; false after a parse error,
    // which the user is shown.
    bool read(const QByteArray &bytes, const QString &bookFile);
    QList<Chapter> chapters() const;

    void externalEntityDecl(const QString &name, const QString &publicId, const QString &systemId) override;
    void skippedEntity(const QString &name) override;

private:
    QString m_folder;
    QHash<QString, QString> m_files; // by entity
    QList<QString> m_order;
};
