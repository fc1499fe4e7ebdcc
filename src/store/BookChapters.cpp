/*
 * Collects a book file's chapters in one parse. Each external entity declaration maps its name to
 * a file in the book's folder, and each skipped entity reference appends its name to the order
 * while the recording keeps the event. chapters joins the two lists.
 */
#include "store/BookChapters.h"

#include "platform/xml/SaxReader.h"
#include "store/cProject.h"
#include "store/cSAXErrorHandler.h"

#include <QFileInfo>

bool BookChapters::read(const QByteArray &bytes, const QString &bookFile)
{
    m_folder = QFileInfo(bookFile).absolutePath() + QLatin1Char('/');
    // Both lists are cleared so that a second read does not mix with the first.
    m_files.clear();
    m_order.clear();
    clearRecording();
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(this);
    reader.setLexicalHandler(this);
    reader.setDeclHandler(this);
    reader.setErrorHandler(&errors);
    return reader.parseBytes(bytes, bookFile);
}

QList<BookChapters::Chapter> BookChapters::chapters() const
{
    QList<Chapter> chapters;
    // A referenced entity with no accepted declaration gets an empty file from value(). A repeated
    // reference is listed each time.
    for (const QString &entity : m_order)
        chapters.append({entity, m_files.value(entity)});
    return chapters;
}

void BookChapters::externalEntityDecl(const QString &name, const QString &, const QString &systemId)
{
    // Only a plain file of the book's folder is ever read in the chapter's place.
    if (cProject::IsSinglePathComponent(systemId))
        m_files.insert(name, m_folder + systemId);
}

void BookChapters::skippedEntity(const QString &name)
{
    m_order.append(name);
    SaxRecording::skippedEntity(name);
}
