#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct _FcCharSet;

// The characters a set of font files has, read from each font's own
// character map (through fontconfig). A FOP configuration's fonts tell
// which characters FOP can show: any other one it prints as "#".
class FontCoverage
{
public:
    explicit FontCoverage(const QStringList &fontFiles = {});
    // The files a FOP configuration embeds (its "embed-url" values).
    static QStringList configuredFonts(const QString &configurationFile);
    static FontCoverage ofConfiguration(const QString &configurationFile);

    // Whether one of the fonts has the character.
    bool has(char32_t character) const;
    // The full names of the fonts that have it ("DejaVu Sans Bold"), each once.
    QStringList fontsWith(char32_t character) const;
    // Whether a text needs no glyph for the character: white space, line
    // and paragraph separators, controls and format characters (marks of
    // direction, joiners), which FOP lays out without printing them.
    static bool needsNoGlyph(char32_t character);

private:
    struct Font
    {
        std::shared_ptr<_FcCharSet> characters;
        QString name;
    };
    std::vector<Font> m_fonts;
};
