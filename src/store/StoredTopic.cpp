#include "store/StoredTopic.h"

#include "platform/fs/FileReads.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/xml/XmlDocument.h"
#include "store/SingleFileWrite.h"
#include "store/StructureCommand.h"
#include "store/cSAXFileChangeTopic.h"
#include "store/cSAXTopicExtractor.h"

#include <QFile>

namespace {

// Whether text[from, to) is one element of the name: its start tag opens
// at from, and it ends with its own end tag or is an empty-element tag.
bool isElement(QStringView text, qsizetype from, qsizetype to, QStringView name)
{
    const QStringView element = text.sliced(from, to - from);
    if (element.size() < name.size() + 3 || !element.startsWith(u'<') || element.sliced(1, name.size()) != name)
        return false;
    const QChar afterName = element.at(name.size() + 1);
    if (!(afterName.isSpace() || afterName == u'>' || afterName == u'/'))
        return false;
    if (element.endsWith(u"/>"))
        return true;
    // After the name of an end tag only blanks may stand before its ">".
    const qsizetype endTag = element.lastIndexOf(u"</");
    return endTag > 0 && element.endsWith(u'>') && element.sliced(endTag + 2).startsWith(name)
        && element.sliced(endTag + 2 + name.size()).chopped(1).trimmed().isEmpty();
}

// The length of the start tag that opens element; quoted values may hold ">".
qsizetype startTagLength(QStringView element)
{
    QChar quote;
    for (qsizetype i = 0; i < element.size(); ++i) {
        const QChar c = element.at(i);
        if (!quote.isNull())
            quote = c == quote ? QChar() : quote;
        else if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'>')
            return i + 1;
    }
    return element.size();
}

} // namespace

// A document of the element as held, and how many merges it has had since
// it was loaded or copied.
struct StoredTopic::Kept
{
    XmlDocument document;
    int merges = 0;
};

StoredTopic::StoredTopic(const QString &chapterFile, const QString &id, const QString &element)
    : m_chapterFile(chapterFile)
    , m_id(id)
    , m_element(element)
{
}

StoredTopic StoredTopic::ofPass(const QString &chapterFile, const QString &id, const QString &xml)
{
    StoredTopic stored(chapterFile, id);
    stored.m_xml = xml;
    stored.m_base = xml;
    return stored;
}

bool StoredTopic::read()
{
    const bool parsed = cut();
    m_base = m_xml;
    return parsed;
}

bool StoredTopic::cut()
{
    // The times are taken first: a change during the read makes the text
    // stale, never the reverse. The bytes parsed are kept, so the first
    // save reads none while the file's times vouch for them.
    QByteArray bytes;
    const FileStamp stamp = FileStamp::read(m_chapterFile, bytes);
    cSAXTopicExtractor extractor;
    extractor.TopicID(m_id);
    extractor.CutElement(m_element);
    const bool parsed = !bytes.isNull() ? extractor.Parse(m_chapterFile, bytes) : extractor.Parse(m_chapterFile);
    const cSAXTopicExtractor::Cut cut = extractor.cut(m_id);
    m_xml = cut.text;
    m_startTagEnd = cut.startTagEnd;
    m_end = cut.end;
    m_stamp = parsed ? stamp : FileStamp();
    m_bytes = parsed ? bytes : QByteArray();
    m_kept.reset();
    return parsed;
}

bool StoredTopic::isCurrent() const
{
    return m_stamp.matches(m_chapterFile);
}

bool StoredTopic::update()
{
    return m_stamp.confirm(m_chapterFile) || cut();
}

void StoredTopic::moveTo(const QString &chapterFile)
{
    if (chapterFile == m_chapterFile)
        return;
    m_chapterFile = chapterFile;
    m_stamp = FileStamp();
    m_bytes.clear();
    m_kept.reset();
}

QByteArray StoredTopic::currentBytes()
{
    if (!m_bytes.isNull())
        return m_stamp.confirm(m_chapterFile) ? m_bytes : QByteArray();
    noteFileRead(m_chapterFile);
    QFile file(m_chapterFile);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return m_stamp.matches(m_chapterFile, bytes) ? bytes : QByteArray();
}

// A copy: a save edits the document it merged into, and every edit leaves
// memory behind in it.
void StoredTopic::keep(const XmlDocument &document)
{
    m_kept = std::make_shared<Kept>(Kept{XmlDocument::ofElement(document.documentElement()), 0});
}

// Should the save have loaded its document afresh instead, the count is
// too high, and the copy only comes sooner.
void StoredTopic::keepMerged(XmlDocument &&document)
{
    const int merges = m_takenMerges + 1;
    if (merges >= MergesKept)
        keep(document);
    else
        m_kept = std::make_shared<Kept>(Kept{std::move(document), merges});
}

XmlDocument StoredTopic::takeKept()
{
    XmlDocument kept;
    m_takenMerges = m_kept ? m_kept->merges : 0;
    if (m_kept)
        kept = std::move(m_kept->document);
    m_kept.reset();
    return kept;
}

WorkFile::Result StoredTopic::replace(WorkFile &work, const QString &xml)
{
    return replace(work, xml, std::nullopt);
}

WorkFile::Result StoredTopic::replace(WorkFile &work, const XmlNode &element)
{
    return replace(work, element.xml(),
                   element.localName() == m_element && element.getAttribute(QStringLiteral("id")) == m_id);
}

WorkFile::Result StoredTopic::replace(WorkFile &work, const QString &xml, std::optional<bool> ownElement)
{
    work.showAs(m_chapterFile);
    m_kept.reset();
    const SingleFileWrite write(work.projectFile(), m_chapterFile);
    if (work.refusedBy(write))
        return WorkFile::Failed;
    qsizetype start = -1;
    QByteArray bytes;
    const WorkFile::Result staged = splice(work, xml, ownElement, start, bytes);
    if (staged == WorkFile::Staged) {
        const FileStamp written = FileStamp::timesOf(work.path());
        if (!work.commitTo(m_chapterFile))
            return WorkFile::Failed;
        m_xml = xml;
        m_base = xml;
        m_startTagEnd = (start + startTagLength(xml)) * 2;
        m_end = (start + xml.size()) * 2;
        m_stamp = FileStamp::of(m_chapterFile, written, bytes);
        m_bytes = m_stamp.isValid() ? bytes : QByteArray();
        return WorkFile::Replaced;
    }
    if (staged == WorkFile::Failed)
        return staged;
    WorkFile::Result notAsCut = WorkFile::Outdated;
    if (!isCurrent() && !elementAsCut(notAsCut)) {
        work.remove();
        return notAsCut;
    }
    cSAXFileChangeTopic filter;
    filter.TopicID(m_id);
    filter.xmlIn(xml);
    filter.Action(SaveTopic);
    filter.CutElement(m_element);
    const WorkFile::Result rewritten = work.commit(work.stage(m_chapterFile, filter), m_chapterFile);
    if (rewritten == WorkFile::Replaced) {
        // Where the element now stands is not known: the next update cuts it.
        m_xml = xml;
        m_base = xml;
        m_stamp = FileStamp();
        m_bytes.clear();
    }
    return rewritten;
}

bool StoredTopic::elementAsCut(WorkFile::Result &result) const
{
    StoredTopic now(m_chapterFile, m_id, m_element);
    result = now.cut() ? WorkFile::Outdated : WorkFile::Failed;
    return result == WorkFile::Outdated && now.m_xml == m_xml;
}

WorkFile::Result StoredTopic::splice(WorkFile &work, const QString &xml, std::optional<bool> ownElement, qsizetype &start,
                                     QByteArray &bytes)
{
    if (m_startTagEnd < 0 || m_end < 0 || m_startTagEnd % 2 != 0 || m_end % 2 != 0)
        return WorkFile::NotFound;
    bytes = currentBytes();
    const QStringView text = Utf16Writer::writtenText(bytes);
    const qsizetype startTagEnd = m_startTagEnd / 2, end = m_end / 2;
    if (bytes.isNull() || startTagEnd > end || end > text.size())
        return WorkFile::NotFound;
    // No "<" stands inside a start tag, so the last one before its end opens it.
    start = text.first(startTagEnd).lastIndexOf(u'<');
    // The rest is the file as parsed when the stamp was taken: only the new element needs reading.
    if (start < 0 || !isElement(text, start, end, m_element) || !(ownElement ? *ownElement : isOwnElement(xml)))
        return WorkFile::NotFound;
    const WorkFile::Result staged = work.stage({text.first(start), xml, text.sliced(end)});
    if (staged != WorkFile::Staged)
        return staged;
    // The work file's bytes are the writer's own: the element's text replaced in the file's.
    const qsizetype before = bytes.size() - text.size() * 2 + start * 2;
    const QByteArrayView element(reinterpret_cast<const char *>(xml.utf16()), xml.size() * 2);
    const QByteArrayView after = QByteArrayView(bytes).sliced(before + (end - start) * 2);
    // What it reads back is the file to be: no second copy built of the pieces.
    QByteArray written;
    if (!work.holds({QByteArrayView(bytes).first(before), element, after}, &written))
        return WorkFile::Failed;
    bytes = written;
    return WorkFile::Staged;
}

bool StoredTopic::isOwnElement(const QString &xml) const
{
    XmlDocument alone;
    alone.setValidateOnParse(false);
    alone.setResolveExternals(false);
    const XmlNode root = alone.loadXML(xml) ? alone.documentElement() : XmlNode();
    return !root.isNull() && root.localName() == m_element && root.getAttribute(QStringLiteral("id")) == m_id;
}
