#include "support/StoreFixture.h"

#include "TestSupport.h"
#include "store/mTemplates.h"

#include <QDir>
#include <QFile>

StoreFixture::StoreFixture(const QStringList &further)
{
    m_book.setTitle(QStringLiteral("Manual"));
    m_book.setAuthor(QStringLiteral("Ann"));
    m_book.setVersion(QStringLiteral("1.0"));
    m_book.setBookDate(QStringLiteral("1.2.2024"));
    m_book.setBookTime(QStringLiteral("10:00:00"));
    m_book.setBookFile(QStringLiteral("book.xml"));
    m_book.setMainLangName(QStringLiteral("English"));
    m_book.setMainLangAbbrev(QStringLiteral("en"));
    m_book.setProjectFile(projectFile());
    for (qsizetype i = further.size() - 1; i >= 0; --i) {
        m_book.LangNames()->Push(further[i].section(QLatin1Char('='), 0, 0));
        m_book.LangAbrevs()->Push(further[i].section(QLatin1Char('='), 1));
    }
    QDir().mkpath(projectFolder());
    mTemplates::WriteNewFile(bookFile(), mTemplates::NewBookText(m_book));
    mTemplates::WriteNewFile(projectFile(), mTemplates::NewProjectText(m_book));
}

QString StoreFixture::text(const QString &path)
{
    const QByteArray bytes = TestSupport::readAll(path);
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
    QFile::setPermissions(projectFile(), QFile::ReadOwner | QFile::WriteOwner);
    mTemplates::WriteNewFile(projectFile(), changed);
}

