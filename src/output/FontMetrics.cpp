#include "output/FontMetrics.h"

#include "platform/fs/FileMessage.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/error/VellumorError.h"
#include "store/mCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

struct Face
{
    const char *valueName;
    const char *name;
    const char *style;
    const char *weight;
};

// In the order FOP gets them; each face is known under two names.
constexpr Face Faces[] = {
    {"Arial (TrueType)", "Arial", "normal", "normal"},
    {"Arial Bold (TrueType)", "Arial", "normal", "bold"},
    {"Arial Italic (TrueType)", "Arial", "italic", "normal"},
    {"Arial Bold Italic (TrueType)", "Arial", "italic", "bold"},
    {"Times New Roman (TrueType)", "Times", "normal", "normal"},
    {"Times New Roman Bold (TrueType)", "Times", "normal", "bold"},
    {"Times New Roman Italic (TrueType)", "Times", "italic", "normal"},
    {"Times New Roman Bold Italic (TrueType)", "Times", "italic", "bold"},
    {"Courier New (TrueType)", "Courier", "normal", "normal"},
    {"Courier New Bold (TrueType)", "Courier", "normal", "bold"},
    {"Courier New Italic (TrueType)", "Courier", "italic", "normal"},
    {"Courier New Bold Italic (TrueType)", "Courier", "italic", "bold"},
};

// Faces with wide coverage after them in every family FOP is given: FOP
// takes each character from the first face that has it, and shows "#"
// only where none has it. DejaVu Sans covers the Latin, Greek, Cyrillic,
// Hebrew and Arabic scripts and most symbols, but its slanted faces have no
// Arabic: its upright faces stand in for them as a family of their own.
// IPA Gothic, for Japanese and Chinese, has one face for every style.
struct Triplet
{
    const char *family; // nullptr ends a face's list
    const char *style;
    const char *weight;
};

struct FallbackFace
{
    const char *valueName;
    Triplet triplets[4];
};

constexpr const char *Upright = "DejaVu Sans Upright";
constexpr FallbackFace FallbackFaces[] = {
    {"DejaVu Sans (TrueType)",
     {{"DejaVu Sans", "normal", "normal"}, {Upright, "normal", "normal"}, {Upright, "italic", "normal"}, {}}},
    {"DejaVu Sans Bold (TrueType)", {{"DejaVu Sans", "normal", "bold"}, {Upright, "normal", "bold"}, {Upright, "italic", "bold"}, {}}},
    {"DejaVu Sans Italic (TrueType)", {{"DejaVu Sans", "italic", "normal"}, {}, {}, {}}},
    {"DejaVu Sans Bold Italic (TrueType)", {{"DejaVu Sans", "italic", "bold"}, {}, {}, {}}},
    {"IPAGothic (TrueType)",
     {{"IPAGothic", "normal", "normal"}, {"IPAGothic", "normal", "bold"}, {"IPAGothic", "italic", "normal"},
      {"IPAGothic", "italic", "bold"}}},
};

// Written into every configuration this set-up makes: one without it was
// made by an earlier one, whose fallbacks were fewer, or which compressed
// the text layer's character maps.
const QString Marker = QStringLiteral("<!-- Vellumor font set-up 3 -->");

// FOP compresses every stream but those of the "default" type, among them
// the maps of the text layer, which PdfTextLayer mends in place.
const QString FilterLists = QStringLiteral("<filterList type=\"default\"><value>null</value></filterList>"
                                           "<filterList type=\"content\"><value>flate</value></filterList>"
                                           "<filterList type=\"font\"><value>flate</value></filterList>"
                                           "<filterList type=\"image\"><value>flate</value></filterList>");

const QString CrLf = QStringLiteral("\r\n");
const QString ProgressMark = QStringLiteral("\u007F\u007F");

QString triplet(const QString &name, const char *style, const char *weight)
{
    return QStringLiteral("<font-triplet name=\"%1\" style=\"%2\" weight=\"%3\"/>")
               .arg(name, QLatin1String(style), QLatin1String(weight))
        + CrLf;
}

QString fontEntry(const QString &fontFile, const QString &triplets)
{
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(fontFile).toEncoded());
    return QStringLiteral("<font kerning=\"yes\" embed-url=\"%1\">").arg(mCommon::EscapeXml(url)) + CrLf + triplets
        + QStringLiteral("</font>") + CrLf;
}

// FOP stops at an entry without a readable file, so a missing face is left out.
QString foundFile(const FontMetrics::FaceFinder &getFontFile, const char *valueName)
{
    const QString fontFile = getFontFile(QLatin1String(valueName));
    return fontFile.isEmpty() || !FontMetrics::RunTTFReader(fontFile) ? QString() : fontFile;
}

// Each face is known under two names.
QString faceEntry(const FontMetrics::FaceFinder &getFontFile, const Face &face)
{
    const QString fontFile = foundFile(getFontFile, face.valueName);
    const QString name = QLatin1String(face.name);
    return fontFile.isEmpty() ? QString()
                              : fontEntry(fontFile, triplet(name, face.style, face.weight)
                                                        + triplet(name + QStringLiteral("MT"), face.style, face.weight));
}

// A fallback face, known under the families and styles it serves.
QString fallbackEntry(const FontMetrics::FaceFinder &getFontFile, const FallbackFace &face)
{
    const QString fontFile = foundFile(getFontFile, face.valueName);
    QString triplets;
    for (const Triplet &served : face.triplets)
        if (served.family)
            triplets += triplet(QLatin1String(served.family), served.style, served.weight);
    return fontFile.isEmpty() ? QString() : fontEntry(fontFile, triplets);
}

void writeConfiguration(const QString &configurationFile, const QString &text)
{
    QString error;
    const QString folder = QFileInfo(configurationFile).absolutePath();
    if (!QDir().mkpath(folder))
        error = QStringLiteral("Cannot create %1: %2").arg(folder, FileMessage::systemReason());
    else
        Utf16Writer::replace(configurationFile, text, &error);
    if (!error.isEmpty())
        throw VellumorError(VellumorError::FileError, error);
}

} // namespace

QString FontMetrics::ConfigurationFile()
{
    return ProgramFolder::userFile(QStringLiteral("fop/fonts/conf.xml"));
}

void FontMetrics::CreateFontMetrics(const RunLog &addMessage, const QString &configurationFile,
                                    const FaceFinder &getFontFile)
{
    QString text = QStringLiteral("<fop version=\"1.0\"><renderers><renderer mime=\"application/pdf\"><fonts>") + CrLf
                   + Marker + CrLf;
    const qsizetype last = std::size(Faces) - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        text += faceEntry(getFontFile, Faces[i]);
        if (i < last)
            addMessage(ProgressMark, false, i == 0);
    }
    for (const FallbackFace &face : FallbackFaces)
        text += fallbackEntry(getFontFile, face);
    text += QStringLiteral("</fonts>") + FilterLists + QStringLiteral("</renderer></renderers></fop>") + CrLf;
    // Written whole at the end: a set-up cut short leaves no configuration behind.
    writeConfiguration(configurationFile, text);
    addMessage(ProgressMark + QStringLiteral(" Done."), false, false);
    addMessage(QString(), false, true);
}

bool FontMetrics::isCurrent(const QString &configurationFile)
{
    QFile file(configurationFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return Utf16Writer::writtenText(bytes).contains(Marker);
}

QString FontMetrics::fallbackFamilies()
{
    QStringList families;
    for (const FallbackFace &face : FallbackFaces)
        for (const Triplet &served : face.triplets)
            if (served.family && !families.contains(QLatin1String(served.family)))
                families << QLatin1String(served.family);
    return families.join(QLatin1Char(','));
}

QString FontMetrics::GetFontFile(const QString &valueName)
{
    return mCommon::FindFontFile(valueName);
}

bool FontMetrics::RunTTFReader(const QString &ttfFile)
{
    const QFileInfo info(ttfFile);
    return info.isFile() && info.isReadable();
}
