/*
 * Writes a minimal one-language project from the struct's fields: a chapter file, and a book file
 * that pulls the chapter in through an external entity. It also writes a project file naming both
 * and the main language. All three are built by string concatenation, with the book's own text
 * HTML-escaped, and are stored as UTF-16 through ProjectFiles. Any failed folder or file write
 * returns an empty string.
 */
#include "support/LanguageBook.h"

#include "common/ProjectFiles.h"
#include "common/TestSupport.h"

#include <QDir>

namespace {

QString escaped(const QString &text)
{
    // Escapes &, <, > and quotes, so text like "A & B" stays well-formed XML.
    return text.toHtmlEscaped();
}

} // namespace

QString LanguageBook::write(const QString &folder) const
{
    const QString projectFolder = QDir(folder).filePath(QStringLiteral("Book/"));
    // One mkpath makes both Book/ and Book/img/<language>, so the pictures folder exists though
    // the book has none.
    if (!QDir().mkpath(projectFolder + QStringLiteral("img/") + language))
        return {};
    // Leading space so it can be appended inside an opening tag: ` lang="ru"`.
    const QString lang = QStringLiteral(" lang=\"") + language + QLatin1Char('"');
    QString topicsText;
    for (qsizetype i = 0; i < topics.size(); ++i) {
        const Topic &topic = topics.at(i);
        // Topic ids are 1-based (the first topic is "topic1"), and each title carries the language
        // and state="complete".
        topicsText += QStringLiteral("<topic id=\"topic%1\"><title%2 state=\"complete\" stamp=\"1/2/2025 3:04:05 PM\">")
                          .arg(i + 1)
                          .arg(lang)
                      + escaped(topic.title) + QStringLiteral("</title><onelang") + lang + QStringLiteral("><index><primary>")
                      + escaped(topic.keyword) + QStringLiteral("</primary></index><p>") + escaped(topic.paragraph)
                      + QStringLiteral("</p></onelang></topic>");
    }
    const QString chapterText = QStringLiteral("<chapter><title") + lang + QLatin1Char('>') + escaped(chapter)
                                + QStringLiteral("</title>") + topicsText + QStringLiteral("</chapter>");
    // Inserts the entity declaration before the DOCTYPE's closing "]>", so &chapter1; in the book
    // body expands to chapter1.xml.
    const QString bookText = ProjectFiles::NewBookDocType().replace(
                                 QStringLiteral("]>"), QStringLiteral("<!ENTITY chapter1 SYSTEM \"chapter1.xml\">]>"))
                             + QStringLiteral("<book><title") + lang + QLatin1Char('>') + escaped(title)
                             + QStringLiteral("</title><author>A. Writer</author><version>1.0</version><date>1/2/2025</date>"
                                              "<time>3:04 PM</time>&chapter1;</book>");
    const QString projectText = ProjectFiles::NewProjectDocType()
                                + QStringLiteral("<project><version>1.0</version><files><book>book.xml</book><chapter><title>")
                                + escaped(chapter)
                                + QStringLiteral("</title><id>chapter1</id><file>chapter1.xml</file></chapter></files>"
                                                 "<languages><main><name>")
                                + languageName + QStringLiteral("</name><abrev>") + language
                                + QStringLiteral("</abrev></main></languages><topicid>%1</topicid><subchapterid>0</subchapterid>"
                                                 "<chapterid>1</chapterid><anchorid>0</anchorid></project>")
                                      .arg(topics.size());
    const QString projectFile = QDir(folder).filePath(QStringLiteral("Book.vlp"));
    // && stops at the first failed write; the project file is written last.
    const bool written = TestSupport::writeAll(projectFolder + QStringLiteral("chapter1.xml"), ProjectFiles::utf16Bytes(chapterText))
                         && TestSupport::writeAll(projectFolder + QStringLiteral("book.xml"), ProjectFiles::utf16Bytes(bookText))
                         && TestSupport::writeAll(projectFile, ProjectFiles::utf16Bytes(projectText));
    return written ? projectFile : QString();
}
