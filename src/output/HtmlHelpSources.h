#pragma once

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
// The same for every source in folder; false, with the reason, when one
// could not be rewritten.
bool escapeAttributesIn(const QString &folder, QString *error);

} // namespace HtmlHelpSources
