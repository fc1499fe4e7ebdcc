/*
 * Checks a chapter file in one parse for each language in Languages. At each topic's end it counts
 * the topics without a block in that language and those whose title there is missing or not
 * complete. It also lists the images inside that language's blocks, marking the ones ImageFolder
 * does not report as there. endDocument turns the marks into text in each Findings.
 */
#include "store/cSAXOutputVerifier.h"

#include "store/BookElements.h"
#include "store/StoreError.h"

#include <algorithm>
#include <limits>

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

void cSAXOutputVerifier::Languages(const QStringList &languages)
{
    m_languages = languages;
    // These lists are sized here and indexed through indexOf, so Languages must be set before the
    // parse.
    m_found = QList<Findings>(languages.size());
    m_entries = QList<ImageEntries>(languages.size());
    m_topic.resize(languages.size());
}

void cSAXOutputVerifier::ProjectFolder(const QString &folder)
{
    m_projectFolder = folder;
    m_images = ImageFolder(folder);
}

int cSAXOutputVerifier::indexOf(QStringView language) const
{
    for (qsizetype i = 0; i < m_languages.size(); ++i)
        if (m_languages.at(i) == language)
            return int(i);
    return -1;
}

bool cSAXOutputVerifier::wantsElements() const
{
    // Elements matter outside blocks and inside blocks of a listed language; a block in any other
    // language can be passed over.
    return !m_inBlock || m_block >= 0;
}

QStringView cSAXOutputVerifier::soughtElement() const
{
    return m_inBlock ? QStringView(u"image") : QStringView();
}

void cSAXOutputVerifier::startElement(const QString &, const QString &localName, const QString &,
                                      const SaxAttributes &attributes)
{
    // A topic start opens its head. Any other container start, or any container end, closes it, so
    // only the titles before the first nested container are noted.
    if (BookElements::isContainer(localName))
        m_inTopicHead = BookElements::isElement(localName, u"topic");
    m_ids.note(localName, attributes);
    if (BookElements::isElement(localName, u"topic"))
        std::fill(m_topic.begin(), m_topic.end(), TopicState());
    if (BookElements::isElement(localName, u"onelang")) {
        m_inBlock = true;
        // A block in an unlisted language gets -1: it still counts as open, but it marks nothing
        // and lists no images.
        m_block = indexOf(BookElements::required(attributes, u"lang"));
        if (m_block >= 0)
            m_topic[m_block].hasBlock = true;
    }
    if (m_inTopicHead && BookElements::isElement(localName, u"title"))
        noteTitleState(attributes);
    if (m_block >= 0 && BookElements::isElement(localName, u"image"))
        listImage(attributes);
}

void cSAXOutputVerifier::endElement(const QString &, const QString &localName, const QString &)
{
    if (BookElements::isContainer(localName))
        m_inTopicHead = false;
    if (BookElements::isElement(localName, u"onelang")) {
        m_inBlock = false;
        m_block = -1;
    }
    // Each topic counts once in each language: a topic without a block is
    // not merely unlocked; one without a title in the language has nothing
    // there to lock.
    if (BookElements::isElement(localName, u"topic")) {
        for (qsizetype i = 0; i < m_found.size(); ++i) {
            const TopicState &topic = m_topic.at(i);
            if (!topic.hasBlock)
                count(m_found[i].withoutBlock);
            else if (topic.unlocked || !topic.hasTitle)
                count(m_found[i].uncompleted);
        }
    }
}

void cSAXOutputVerifier::noteTitleState(const SaxAttributes &attributes)
{
    const int language = indexOf(BookElements::required(attributes, u"lang"));
    if (language < 0)
        return;
    m_topic[language].hasTitle = true;
    static constexpr QStringView Complete = u"complete"; // measured once, when compiling
    // Any state other than exactly "complete" counts as unlocked.
    if (BookElements::required(attributes, u"state") != Complete)
        m_topic[language].unlocked = true;
}

void cSAXOutputVerifier::count(qint16 &counter)
{
    // The counter stops at 32767 with an error instead of wrapping to a negative count.
    if (counter == std::numeric_limits<qint16>::max())
        throw StoreError(StoreError::Overflow, QStringLiteral("Overflow"));
    ++counter;
}

// The entry is written straight into the language's list; a missing one
// is only marked there.
void cSAXOutputVerifier::listImage(const SaxAttributes &attributes)
{
    const QStringView file = BookElements::required(attributes, u"file");
    ImageEntries &entries = m_entries[m_block];
    // The entry runs from start through its CRLF. Only the file part has its backslashes turned
    // into slashes. Example: folder P/ and file img\a.png give P/img/a.png.
    const qsizetype start = entries.all.size();
    entries.all.append(m_projectFolder);
    const qsizetype local = entries.all.size();
    entries.all.append(file);
    std::replace(entries.all.begin() + local, entries.all.end(), QChar(u'\\'), QChar(u'/'));
    entries.all.append(CrLf);
    const ImageFolder::Image image = m_images.find(file);
    // Images that are there stay only in the full list. Absent ones are marked both missing and
    // absent; other outcomes are marked missing only.
    if (image == ImageFolder::Image::There)
        return;
    const Run entry{start, entries.all.size()};
    mark(entries.missing, entry);
    if (image == ImageFolder::Image::Absent)
        mark(entries.absent, entry);
}

void cSAXOutputVerifier::mark(QList<Run> &runs, Run entry)
{
    // Adjacent entries merge: runs [0,10) and then [10,22) become [0,22), so a stretch of entries
    // costs one slice.
    if (!runs.isEmpty() && runs.last().end == entry.start)
        runs.last().end = entry.end;
    else
        runs.append(entry);
}

QString cSAXOutputVerifier::entriesIn(const QString &all, const QList<Run> &runs)
{
    if (runs.size() == 1 && runs.first().start == 0 && runs.first().end == all.size())
        return all; // every entry: the same string, shared
    qsizetype size = 0;
    for (const Run &run : runs)
        size += run.end - run.start;
    QString entries;
    entries.reserve(size);
    for (const Run &run : runs)
        entries.append(QStringView(all).sliced(run.start, run.end - run.start));
    return entries;
}

void cSAXOutputVerifier::endDocument()
{
    for (qsizetype i = 0; i < m_found.size(); ++i) {
        Findings &found = m_found[i];
        const ImageEntries &entries = m_entries.at(i);
        found.allImages = entries.all;
        found.missingImages = entriesIn(entries.all, entries.missing);
        // Equal runs give equal text, so absent reuses the missing string.
        found.absentImages = entries.absent == entries.missing ? found.missingImages : entriesIn(entries.all, entries.absent);
    }
}
