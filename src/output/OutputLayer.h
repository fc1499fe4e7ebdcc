#pragma once

#include "output/OutputSettings.h"

#include <QString>
#include <optional>

// The customisation layers: XSLT stylesheets, each one line of text, that
// import an installed DocBook stylesheet and set its parameters and styles
// from one tab of the output properties. Nothing from the settings enters a
// layer as code: every value is a number, a colour, a fixed word or an
// entry of a fixed list, and still goes through one escaping helper.
class OutputLayer
{
public:
    // fontMetrics: the FOP font configuration exists, so the PDF layer may
    // name the installed families.
    OutputLayer(const OutputSettings &settings, const QString &programFolder, bool fontMetrics);

    QString GetHHStylesheet() const;
    QString GetPDFStylesheet() const;
    QString GetHTMLStylesheet() const;
    QString GetHTMLFramesStylesheet() const;
    // The height a picture may take on a page of the PDF layer, in points:
    // the body of its paper (less the margins the layer and the DocBook
    // stylesheets set), less room for a caption; an inch at least.
    double GetPDFPictureHeight() const;

    // The point size of a size box's text: its leading number (blanks, tabs
    // and line feeds ignored) rounded half to even; below 2 gives 10. A
    // number outside the 16-bit range raises an overflow error.
    static QString GetFontSize(const QString &sizeText);
    static QString GetCSSFontFamily(const QString &font);
    static QString GetFOFontFamily(const QString &font, bool fontMetrics);

    struct StyleGroup;

private:
    using Control = OutputControls::Control;

    QString head() const;
    QString import(const QString &stylesheet) const;
    QString tocParameter(int kind) const;
    QString switchParameter(const QString &name, bool set) const;
    QString captionPlacement(int kind) const;
    QString numbering(int kind) const;
    QString depth(int kind) const;
    QString columns() const;
    std::optional<QString> fontSize(const StyleGroup &group, int kind) const;
    QString paperType() const;
    QString styleDeclaration(const StyleGroup &group, int kind, bool background) const;
    QString htmlStyling(int kind) const;
    QString leftPaneToC() const;
    QString foAttributes(const StyleGroup &group, bool background) const;
    QString fontFamilies() const;
    QString foFamilies(const QString &font) const;
    static QString tocLine();
    static QString attributeSet(const QString &name, const QString &attributes);
    QString colour(Control control, int index = OutputSettings::Single) const;
    static QString tail();

    const OutputSettings &m_settings;
    QString m_programFolder;
    bool m_fontMetrics;
};
