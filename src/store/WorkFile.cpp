/*
 * Rewrites a chapter or book file through a separate work file. stage() writes the new text into
 * the work file, and commitTo() then renames it over the target in one step. rewrite() runs both
 * steps, and commit() lets a caller join them itself. Each step records its failure reason in
 * m_error, and every failing path removes the work file. A work file made by freshBeside is held
 * by a WorkFileLock shared among copies of the object until it is put in place or removed.
 * ObservedFilter lets a chapter filter's observers see the same parse as the filter.
 */
#include "store/WorkFile.h"

#include "platform/fs/FileReads.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/fs/WorkFileLock.h"
#include "platform/xml/SaxReader.h"
#include "store/SingleFileWrite.h"
#include "store/cSAXBookHandler.h"
#include "store/cSAXChapterFilter.h"
#include "store/cSAXErrorHandler.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// The filter's events, its observers' content events too.
class ObservedFilter : public SaxContentHandler, public SaxLexicalHandler
{
public:
    // The observer list is copied once here, so observers added to the filter later do not receive
    // this parse.
    explicit ObservedFilter(cSAXChapterFilter &filter)
        : m_filter(filter)
        , m_observers(filter.observers())
    {
    }

    void startDocument() override
    {
        // The filter handles each event before its observers do.
        m_filter.startDocument();
        for (SaxContentHandler *observer : m_observers)
            observer->startDocument();
    }
    void endDocument() override
    {
        m_filter.endDocument();
        for (SaxContentHandler *observer : m_observers)
            observer->endDocument();
    }
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override
    {
        m_filter.startElement(namespaceURI, localName, qName, attributes);
        for (SaxContentHandler *observer : m_observers)
            observer->startElement(namespaceURI, localName, qName, attributes);
    }
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override
    {
        m_filter.endElement(namespaceURI, localName, qName);
        for (SaxContentHandler *observer : m_observers)
            observer->endElement(namespaceURI, localName, qName);
    }
    void characters(QStringView chars) override
    {
        // Text goes only to the handlers that want it, and wantsText() is true when any of them
        // does.
        if (m_filter.wantsText())
            m_filter.characters(chars);
        for (SaxContentHandler *observer : m_observers)
            if (observer->wantsText())
                observer->characters(chars);
    }
    bool wantsText() const override
    {
        return m_filter.wantsText()
               || std::any_of(m_observers.begin(), m_observers.end(),
                              [](const SaxContentHandler *observer) { return observer->wantsText(); });
    }
    // Whitespace, processing instructions, skipped entities and lexical events go to the filter
    // alone; observers get content events only.
    void ignorableWhitespace(QStringView chars) override { m_filter.ignorableWhitespace(chars); }
    void processingInstruction(const QString &target, const QString &data) override
    {
        m_filter.processingInstruction(target, data);
    }
    void skippedEntity(const QString &name) override { m_filter.skippedEntity(name); }
    void startDTD(const QString &name, const QString &publicId, const QString &systemId) override
    {
        m_filter.startDTD(name, publicId, systemId);
    }
    void endDTD() override { m_filter.endDTD(); }
    void startEntity(const QString &name) override { m_filter.startEntity(name); }
    void endEntity(const QString &name) override { m_filter.endEntity(name); }
    void startCDATA() override { m_filter.startCDATA(); }
    void endCDATA() override { m_filter.endCDATA(); }
    void comment(QStringView chars) override { m_filter.comment(chars); }

private:
    cSAXChapterFilter &m_filter;
    const QList<SaxContentHandler *> m_observers;
};

} // namespace

WorkFile::WorkFile(const QString &path)
    : m_path(path)
{
}

// The work file is created empty under a unique name in the target's folder, so the rename stays
// on one file system. When no lock could be taken, m_refused is set and every later open fails
// with that reason rather than writing.
WorkFile WorkFile::freshBeside(const QString &file)
{
    // Created empty to hold the name; the rewrite writes over it.
    QString reason;
    auto hold = std::make_shared<WorkFileLock>(
        WorkFileLock::make(QFileInfo(file).absolutePath() + QStringLiteral("/vellumor-XXXXXX.xml"), &reason));
    WorkFile work(hold->path());
    work.m_hold = hold;
    work.showAs(file);
    // A folder that takes no new file: every write says so, naming the file.
    if (!hold->held())
        work.m_refused = FileReplace::cannotWrite(file, reason);
    return work;
}

WorkFile WorkFile::ofProject(const QString &projectFile, const QString &file)
{
    WorkFile work = freshBeside(file);
    work.m_projectFile = projectFile;
    return work;
}

WorkFile::Result WorkFile::rewrite(const QString &file, cSAXChapterFilter &filter)
{
    // write lives until the return, so the project's single-file write covers the parse, the
    // staging and the rename. A refusal removes the work file before anything is read.
    const SingleFileWrite write(m_projectFile, file);
    if (refusedBy(write))
        return Failed;
    return commit(stage(file, filter), file);
}

WorkFile::Result WorkFile::rewrite(const QString &bookFile, cSAXBookHandler &handler)
{
    // Unlike the chapter rewrite, the book rewrite takes no SingleFileWrite.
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
    // External entities are not loaded, so chapter entity references reach the handler unexpanded.
    reader.setExternalGeneralEntities(false);
    if (m_shown.isEmpty())
        showAs(bookFile);
    if (!reader.parseURL(bookFile))
        return Failed;
    // When the handler changed nothing, NotFound is returned and no text is staged.
    if (!handler.Changed())
        return NotFound;
    // The handler's whole output plus CR LF is written through the text-staging overload.
    return stage(handler.xmlOut() + QStringLiteral("\r\n"));
}

WorkFile::Result WorkFile::stage(const QString &file, cSAXChapterFilter &filter)
{
    m_error.clear();
    if (m_shown.isEmpty())
        showAs(file);
    // m_shown is given to the writer so that its messages name the file the user knows.
    Utf16Writer output(m_path, m_shown);
    if (!open(output))
        return Failed;
    filter.OutputFile(output);
    cSAXErrorHandler errors;
    SaxReader reader;
    std::optional<ObservedFilter> observed;
    // The forwarding wrapper is built only when observers exist; otherwise the reader drives the
    // filter directly.
    if (!filter.observers().isEmpty())
        observed.emplace(filter);
    reader.setContentHandler(observed ? static_cast<SaxContentHandler *>(&*observed) : &filter);
    reader.setLexicalHandler(observed ? static_cast<SaxLexicalHandler *>(&*observed) : &filter);
    reader.setErrorHandler(&errors);
    const bool parsed = reader.parseURL(file);
    return settle(parsed, filter.Changed(), output);
}

WorkFile::Result WorkFile::stage(std::initializer_list<QStringView> pieces)
{
    m_error.clear();
    Utf16Writer output(m_path, m_shown);
    if (!open(output))
        return Failed;
    for (const QStringView piece : pieces)
        output.write(piece);
    return settle(true, true, output);
}

bool WorkFile::open(Utf16Writer &output)
{
    // A refusal saved at creation takes precedence, so the writer is not even opened.
    if (!m_refused.isEmpty())
        m_error = m_refused;
    else if (!output.open())
        m_error = output.errorString();
    if (m_error.isEmpty())
        return true;
    // A work file that cannot be written stays no longer than its attempt.
    remove();
    return false;
}

bool WorkFile::commitTo(const QString &file)
{
    FileReplace::keepMode(m_path, file);
    // Only a successful rename releases the hold, because the file in place is no longer a work
    // file. A failed rename leaves m_error set and removes the work file.
    if (FileReplace::putInPlace(m_path, file, &m_error)) {
        // This process may lock the file now in place: it holds it no more.
        release();
        return true;
    }
    remove();
    return false;
}

bool WorkFile::refusedBy(const SingleFileWrite &write)
{
    m_error = write.refusal();
    if (m_error.isEmpty())
        return false;
    remove();
    return true;
}

// Reads the work file back whole and requires the pieces to match it as consecutive prefixes with
// no bytes left over. With pieces "ab" and "c", "abc" passes and "abcd" fails on the leftover "d".
// A file that cannot be read fails because its error is not NoError.
bool WorkFile::holds(std::initializer_list<QByteArrayView> pieces, QByteArray *readBack)
{
    noteFileRead(m_path);
    QFile file(m_path);
    const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QByteArrayView rest(written);
    bool same = file.error() == QFileDevice::NoError;
    for (const QByteArrayView piece : pieces) {
        same = same && rest.startsWith(piece);
        // After the first mismatch, same stays false and rest is no longer advanced.
        rest = same ? rest.sliced(piece.size()) : rest;
    }
    if (same && rest.isEmpty()) {
        if (readBack)
            *readBack = written;
        return true;
    }
    m_error = FileReplace::cannotWrite(m_shown, QStringLiteral("the bytes written read back otherwise"));
    remove();
    return false;
}

void WorkFile::remove()
{
    QFile::remove(m_path);
    release();
}

void WorkFile::release()
{
    if (m_hold)
        m_hold->release();
}

// Staged only when the parse succeeded, the filter changed something and finish() succeeded.
// Otherwise the work file is closed and removed. The result is Failed for a parse or write failure
// and NotFound for a parse that changed nothing.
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
    // Anything other than Staged passes through untouched, so commitTo runs only on a complete
    // work file.
    if (staged != Staged)
        return staged;
    return commitTo(file) ? Replaced : Failed;
}
