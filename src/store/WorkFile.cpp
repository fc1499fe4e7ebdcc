#include "store/WorkFile.h"

#include "platform/fs/Utf16Writer.h"
#include "platform/xml/SaxReader.h"
#include "store/cSAXBookHandler.h"
#include "store/cSAXChapterFilter.h"
#include "store/cSAXErrorHandler.h"

#include <QFile>

WorkFile::WorkFile(const QString &path)
    : m_path(path)
{
}

WorkFile WorkFile::inProjectFolder(const QString &projectFolder)
{
    return WorkFile(projectFolder + QStringLiteral("vellumor.xml"));
}

WorkFile::Result WorkFile::rewrite(const QString &file, cSAXChapterFilter &filter)
{
    m_error.clear();
    Utf16Writer output(m_path);
    if (!output.open()) {
        m_error = output.errorString();
        return Failed;
    }
    filter.OutputFile(output);
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(&filter);
    reader.setLexicalHandler(&filter);
    reader.setErrorHandler(&errors);
    const bool parsed = reader.parseURL(file);
    return finish(parsed, filter.Changed(), file, output);
}

WorkFile::Result WorkFile::rewrite(const QString &bookFile, cSAXBookHandler &handler)
{
    m_error.clear();
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(&handler);
    reader.setDeclHandler(&handler);
    reader.setLexicalHandler(&handler);
    reader.setErrorHandler(&errors);
    reader.setExternalGeneralEntities(false);
    if (!reader.parseURL(bookFile))
        return Failed;
    if (!handler.Changed())
        return NotFound;
    Utf16Writer output(m_path);
    if (!output.open()) {
        m_error = output.errorString();
        return Failed;
    }
    output.write(handler.xmlOut() + QStringLiteral("\r\n"));
    return finish(true, true, bookFile, output);
}

WorkFile::Result WorkFile::finish(bool parsed, bool changed, const QString &file, Utf16Writer &output)
{
    if (parsed && changed && output.commitTo(file))
        return Replaced;
    m_error = output.errorString();
    output.close();
    QFile::remove(m_path);
    if (!parsed)
        return Failed;
    return changed ? Failed : NotFound;
}
