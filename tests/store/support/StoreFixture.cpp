/*
 * Builds a fresh project in a temporary folder as the new-book command does. A cBook is given
 * fixed properties and the requested further languages, then the book file and the project file
 * are written from templates. text reads either UTF-16 with a byte order mark or UTF-8 back into a
 * QString, and replaceInProject edits the project file through it.
 */
#include "support/StoreFixture.h"

#include "common/TestSupport.h"
#include "store/mTemplates.h"

#include <QDir>
#include <QFile>

cBook StoreFixture::newBook(const QStringList &names, const QStringList &abbreviations)
{
    cBook book;
    book.setTitle(QStringLiteral("Manual"));
    book.setAuthor(QStringLiteral("Ann"));
    book.setVersion(QStringLiteral("1.0"));
    book.setBookDate(QStringLiteral("1.2.2024"));
    book.setBookTime(QStringLiteral("10:00:00"));
    book.setBookFile(QStringLiteral("book.xml"));
    book.setMainLangName(QStringLiteral("English"));
    book.setMainLangAbbrev(QStringLiteral("en"));
    // Walks the lists from the end, so for German=de, French=fr the pushes are French then German.
    // abbreviations must hold at least as many entries as names.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        book.LangNames()->Push(names[i]);
        book.LangAbrevs()->Push(abbreviations[i]);
    }
    return book;
}

StoreFixture::StoreFixture(const QStringList &further)
{
    QStringList names;
    QStringList abbreviations;
    for (const QString &language : further) {
        // Splits at the first '=': "German=de" gives German and de. An entry without '=' gives an
        // empty abbreviation.
        names << language.section(QLatin1Char('='), 0, 0);
        abbreviations << language.section(QLatin1Char('='), 1);
    }
    m_book = newBook(names, abbreviations);
    m_book.setProjectFile(projectFile());
    QDir().mkpath(projectFolder());
    mTemplates::WriteNewFile(bookFile(), mTemplates::NewBookText(m_book));
    mTemplates::WriteNewFile(projectFile(), mTemplates::NewProjectText(m_book));
}

QString StoreFixture::text(const QString &path)
{
    const QByteArray bytes = TestSupport::readAll(path);
    // A leading FF FE is the UTF-16 little-endian byte order mark. Those two bytes are skipped and
    // the rest is decoded in pairs, so an odd last byte is dropped. Anything else is read as
    // UTF-8.
    if (!bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf8(bytes);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

QString StoreFixture::projectText() const
{
    return text(projectFile());
}

void StoreFixture::replaceInProject(const QString &from, const QString &to) const
{
    QString changed = projectText();
    changed.replace(from, to);
    if (changed.endsWith(QLatin1String("\r\n")))
        changed.chop(2);
    // Makes the file owner-writable first, so the rewrite also works after a test has made it
    // read-only.
    QFile::setPermissions(projectFile(), QFile::ReadOwner | QFile::WriteOwner);
    mTemplates::WriteNewFile(projectFile(), changed);
}

