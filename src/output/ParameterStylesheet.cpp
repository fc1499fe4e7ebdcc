/*
 * Builds the DocBook step's XSLT stylesheet by putting a head that declares the language, out and
 * cover.image parameters in front of an installed body. It writes the result to a file and turns
 * the parameter values into Saxon name=value arguments. Shared name constants keep the
 * declarations and the arguments in agreement.
 */
#include "output/ParameterStylesheet.h"

#include "platform/fs/FileMessage.h"
#include "platform/fs/Utf16Writer.h"

#include <QFile>

namespace {

const QString kLanguage = QStringLiteral("language");
const QString kOut = QStringLiteral("out");
const QString kCover = QStringLiteral("cover.image");

QString emptyParameter(const QString &name)
{
    // select="''" makes each parameter default to the empty string when no argument sets it.
    return QStringLiteral("<xsl:param name=\"%1\" select=\"''\"/>").arg(name);
}

} // namespace

namespace ParameterStylesheet {

QString text(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\"?>"
                          "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">"
                          "<xsl:output method=\"xml\" encoding=\"utf-8\"/>")
        + emptyParameter(kLanguage) + emptyParameter(kOut) + emptyParameter(kCover) + body + QStringLiteral("\r\n");
}

bool write(const QString &bodyFile, const QString &target, QString *error)
{
    QFile file(bodyFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileMessage::cannotRead(file);
        return false;
    }
    // The body is decoded as Latin-1, one character per byte, before the head is added.
    return Utf16Writer::replace(target, text(QString::fromLatin1(file.readAll())), error);
}

QStringList arguments(const QString &language, const QString &out, const QString &cover)
{
    QStringList list;
    const std::pair<const QString &, const QString &> parameters[] = {{kLanguage, language}, {kOut, out}, {kCover, cover}};
    for (const auto &[name, value] : parameters) {
        if (!value.isEmpty())
            list << name + QLatin1Char('=') + value;
    }
    return list;
}

} // namespace ParameterStylesheet
