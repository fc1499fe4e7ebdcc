#include "output/FontCoverage.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <fontconfig/fontconfig.h>

FontCoverage::FontCoverage(const QStringList &fontFiles)
{
    for (const QString &file : fontFiles) {
        const QByteArray path = QFile::encodeName(file);
        int faces = 0;
        FcPattern *pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(path.constData()), 0, nullptr, &faces);
        FcCharSet *set = nullptr;
        if (pattern && FcPatternGetCharSet(pattern, FC_CHARSET, 0, &set) == FcResultMatch)
            m_sets.emplace_back(FcCharSetCopy(set), FcCharSetDestroy);
        if (pattern)
            FcPatternDestroy(pattern);
    }
}

QStringList FontCoverage::configuredFonts(const QString &configurationFile)
{
    QFile file(configurationFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The set-up writes it in UTF-16; the reader takes any encoding XML allows.
    QXmlStreamReader reader(file.readAll());
    QStringList files;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"font")
            continue;
        const QString font = QUrl(reader.attributes().value(QLatin1String("embed-url")).toString()).toLocalFile();
        if (!font.isEmpty() && !files.contains(font))
            files << font;
    }
    return files;
}

FontCoverage FontCoverage::ofConfiguration(const QString &configurationFile)
{
    return FontCoverage(configuredFonts(configurationFile));
}

bool FontCoverage::has(char32_t character) const
{
    for (const std::shared_ptr<FcCharSet> &set : m_sets)
        if (FcCharSetHasChar(set.get(), character))
            return true;
    return false;
}

bool FontCoverage::needsNoGlyph(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}
