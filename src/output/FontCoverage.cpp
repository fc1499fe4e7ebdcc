/*
 * Reads each font file's character set through fontconfig into a list of sets with names, then
 * answers for a character whether any set has it and which fonts do. configuredFonts takes the
 * embed-url values of a FOP configuration's font elements as local paths, each once, and
 * ofConfiguration builds the coverage from them. An unreadable configuration gives no fonts, so
 * has is false for every character.
 */
#include "output/FontCoverage.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <fontconfig/fontconfig.h>

FontCoverage::FontCoverage(const QStringList &fontFiles)
{
    for (const QString &file : fontFiles) {
        const QByteArray path = QFile::encodeName(file);
        int faces = 0;
        // Only the first face (index 0) of each file is queried; a file fontconfig cannot parse
        // yields no pattern and is skipped.
        FcPattern *pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(path.constData()), 0, nullptr, &faces);
        FcCharSet *set = nullptr;
        FcChar8 *name = nullptr;
        if (pattern && FcPatternGetCharSet(pattern, FC_CHARSET, 0, &set) == FcResultMatch) {
            const bool named = FcPatternGetString(pattern, FC_FULLNAME, 0, &name) == FcResultMatch;
            // The set is copied because the pattern that owns it is destroyed below; the shared
            // pointer frees the copy.
            m_fonts.push_back({std::shared_ptr<FcCharSet>(FcCharSetCopy(set), FcCharSetDestroy),
                               named ? QString::fromUtf8(reinterpret_cast<const char *>(name)) : QFileInfo(file).fileName()});
        }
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
        // toLocalFile gives "" for a URL that is not a file URL, so such an entry, like a missing
        // attribute, is skipped.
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
    return std::any_of(m_fonts.cbegin(), m_fonts.cend(),
                       [character](const Font &font) { return FcCharSetHasChar(font.characters.get(), character); });
}

QStringList FontCoverage::fontsWith(char32_t character) const
{
    QStringList names;
    for (const Font &font : m_fonts)
        if (FcCharSetHasChar(font.characters.get(), character) && !names.contains(font.name))
            names << font.name;
    return names;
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
