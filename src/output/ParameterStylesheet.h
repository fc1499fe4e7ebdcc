#pragma once

#include <QString>
#include <QStringList>

// The stylesheet of the DocBook step: a head declaring the parameters
// language, out and cover.image (each the empty string by default), followed
// by the installed body "xsl/vellumor.xsl". The values never become stylesheet
// text: they reach Saxon as parameters on its command line, so a language from
// an exchanged project or a cover path from a properties file is only ever
// data, whatever quotes, markup or extension calls it holds.
namespace ParameterStylesheet {

// The whole stylesheet: head, body, CR LF.
QString text(const QString &body);

// Reads the installed body (single-byte text) and writes the stylesheet to
// target as UTF-16 LE with a byte-order mark, replacing target in one step.
// False when either fails; error then says why.
bool write(const QString &bodyFile, const QString &target, QString *error = nullptr);

// Saxon's "name=value" arguments for the three parameters. An empty value is
// left out: Saxon refuses "name=", and the default is the empty string.
QStringList arguments(const QString &language, const QString &out, const QString &cover);

} // namespace ParameterStylesheet
