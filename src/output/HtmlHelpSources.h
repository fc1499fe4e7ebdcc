#pragma once

#include "output/HelpLocale.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The HTML Help sources the DocBook stylesheets write into the project
// folder: the fixed names and the chapter pages ("ch*.html").
namespace HtmlHelpSources {

// The fixed names, in the order they are removed.
QStringList fixedNames();
// Whether name is one of the chapter pages.
bool isChapterPage(const QString &name);
// The sources present in folder (ending in "/"), as full paths.
QStringList present(const QString &folder);

// The text with every "<" inside a double-quoted attribute value written
// as "&lt;". Saxon's HTML output leaves it raw there (as HTML allows), and
// the help compiler cannot read such a page, table of contents or index:
// it leaves out the page's pictures and anchors. Text, comments and the
// content of "style" and "script" are left as they are.
QByteArray escapeAttributes(const QByteArray &html);

// Saxon's arguments that have the DocBook stylesheets write every source
// in UTF-8, whatever the language, each character as itself (the layer's
// representation selects nothing, which has the pages write every letter
// beyond ASCII as a reference): Saxon knows few code pages, and stops at
// the first character one lacks. writeInCodePage then writes them in the
// help's own. The help project lists every picture the pages show among
// its files: the help compiler finds those of "img" elements by itself,
// but not a drawing an "object" shows.
QStringList saxonParameters();

// The help project's text for the locale: its Language option the
// locale's, and no binary index (the help compiler builds it as if the
// index file were UTF-8, so viewers would show its words garbled; the
// index file itself is read in the help's code page).
QString projectOptions(const QString &project, const HelpLocale &locale);

// Rewrites the sources in folder (ending in "/"), written in UTF-8, in the
// locale's code page: the pages, contents and index with each character
// the code page lacks as a character reference and their character set
// declared so; the help project (projectOptions) and the context-help
// headers, which have no references, as they are, but for the letters the
// code page holds in another form (CodePage::withStandIns), each line so
// changed named in changed (when given) with its letters. "" when every
// source was written; else why one cannot be (the book title or another
// text of them has a character the code page lacks), naming the text and
// the character. A file that cannot be read or written, or a code page Qt
// has no converter for, raises VellumorError.
QString writeInCodePage(const QString &folder, const HelpLocale &locale, QStringList *changed = nullptr);

} // namespace HtmlHelpSources
