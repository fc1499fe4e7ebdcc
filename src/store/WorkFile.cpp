#include "store/WorkFile.h"

#include "platform/fs/FileReplace.h"
#include "platform/fs/ReplaceSteps.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/xml/SaxReader.h"
#include "store/cSAXBookHandler.h"
#include "store/cSAXChapterFilter.h"
#include "store/cSAXErrorHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

WorkFile::WorkFile(const QString &path)
    : m_path(path)
{
}

WorkFile WorkFile::inProjectFolder(const QString &projectFolder)
{
    return WorkFile(projectFolder + QStringLiteral("vellumor.xml"));
}

WorkFile WorkFile::freshBeside(const QString &file)
{
    // Created empty to hold the name; the rewrite writes over it.
    QTemporaryFile reserved(QFileInfo(file).absolutePath() + QStringLiteral("/vellumor-XXXXXX.xml"));
    reserved.setAutoRemove(false);
    reserved.open();
    WorkFile work(reserved.fileName());
    work.showAs(file);
    return work;
}

WorkFile::Result WorkFile::rewrite(const QString &file, cSAXChapterFilter &filter)
{
    return commit(stage(file, filter), file);
}

WorkFile::Result WorkFile::rewrite(const QString &bookFile, cSAXBookHandler &handler)
{
    return commit(stage(bookFile, handler), bookFile);
}

WorkFile::Result WorkFile::stage(const QString &bookFile, cSAXBookHandler &handler)
{
    m_error.clear();
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(&handler);
    reader.setDeclHandler(&handler);
    reader.setLexicalHandler(&handler);
    reader.setErrorHandler(&errors);
    reader.setExternalGeneralEntities(false);
    if (m_shown.isEmpty())
        showAs(bookFile);
    if (!reader.parseURL(bookFile))
        return Failed;
    if (!handler.Changed())
        return NotFound;
    return stage(handler.xmlOut() + QStringLiteral("\r\n"));
}

WorkFile::Result WorkFile::stage(const QString &file, cSAXChapterFilter &filter)
{
    m_error.clear();
    if (m_shown.isEmpty())
        showAs(file);
    Utf16Writer output(m_path, m_shown);
    if (!output.open()) {
        m_error = output.errorString();
        remove();
        return Failed;
    }
    filter.OutputFile(output);
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(&filter);
    reader.setLexicalHandler(&filter);
    reader.setErrorHandler(&errors);
    const bool parsed = reader.parseURL(file);
    return settle(parsed, filter.Changed(), output);
}

WorkFile::Result WorkFile::stage(std::initializer_list<QStringView> pieces)
{
    m_error.clear();
    Utf16Writer output(m_path, m_shown);
    if (!output.open()) {
        m_error = output.errorString();
        remove();
        return Failed;
    }
    for (const QStringView piece : pieces)
        output.write(piece);
    return settle(true, true, output);
}

bool WorkFile::commitTo(const QString &file)
{
    FileReplace::keepMode(m_path, file);
    if (replaceSteps().rename(m_path, file, &m_error))
        return true;
    remove();
    return false;
}

void WorkFile::remove()
{
    QFile::remove(m_path);
}

WorkFile::Result WorkFile::settle(bool parsed, bool changed, Utf16Writer &output)
{
    if (parsed && changed && output.finish())
        return Staged;
    m_error = output.errorString();
    output.close();
    remove();
    if (!parsed)
        return Failed;
    return changed ? Failed : NotFound;
}

WorkFile::Result WorkFile::commit(Result staged, const QString &file)
{
    if (staged != Staged)
        return staged;
    return commitTo(file) ? Replaced : Failed;
}
