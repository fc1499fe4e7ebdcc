/*
 * Looks a word up in a MyThes index and data file and shapes the answer into a SynonymInfo. Each
 * entry becomes a meaning; its terms go, by their label, either to that meaning's synonyms or to
 * the antonyms shared by all meanings, with labels stripped and repeats dropped.
 */
#include "platform/words/Thesaurus.h"

#include <QFile>
#include <QRegularExpression>

#include <mythes.hxx>

namespace {

// A relation label at the end of a term: "bright (similar term)".
const QRegularExpression relationLabel(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
const QRegularExpression antonymLabel(QStringLiteral("\\(antonym\\)\\s*$"), QRegularExpression::CaseInsensitiveOption);

QString withoutLabel(QString term)
{
    return term.remove(relationLabel).trimmed();
}

void addOnce(QStringList &list, const QString &term)
{
    if (!term.isEmpty() && !list.contains(term))
        list << term;
}

} // namespace

Thesaurus::Thesaurus(const QString &indexFile, const QString &dataFile)
    : m_mythes(std::make_unique<MyThes>(QFile::encodeName(indexFile).constData(), QFile::encodeName(dataFile).constData()))
    , m_encoding(QString::fromLatin1(m_mythes->get_th_encoding()))
{
}

Thesaurus::~Thesaurus() = default;

SynonymInfo Thesaurus::lookUp(const QString &word) const
{
    const std::optional<QByteArray> bytes = m_encoding.encode(word);
    // An empty word, or one the set cannot write, gets an empty answer without a lookup.
    if (!bytes || bytes->isEmpty())
        return {};
    mentry *entries = nullptr;
    const int count = m_mythes->Lookup(bytes->constData(), int(bytes->size()), &entries);
    QList<SynonymInfo::Meaning> meanings;
    QStringList antonyms;
    for (int index = 0; index < count; ++index) {
        const mentry &entry = entries[index];
        SynonymInfo::Meaning meaning{withoutLabel(m_encoding.decode(entry.defn)), {}};
        for (int term = 0; term < entry.count; ++term) {
            const QString text = m_encoding.decode(entry.psyns[term]);
            // "dark (antonym)" goes to the antonyms as "dark"; "bright (similar term)" goes to the
            // meaning's synonyms as "bright".
            addOnce(antonymLabel.match(text).hasMatch() ? antonyms : meaning.synonyms, withoutLabel(text));
        }
        meanings << meaning;
    }
    // Only after the loop: every text the entries held has been decoded into a QString by then.
    m_mythes->CleanUpAfterLookup(&entries, count);
    return {meanings, antonyms};
}
