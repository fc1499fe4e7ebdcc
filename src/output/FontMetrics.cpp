#include "output/FontMetrics.h"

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

const QString CrLf = QStringLiteral("\r\n");
const QString ProgressMark = QStringLiteral("\u007F\u007F");

QString triplet(const QString &name, const Face &face)
{
    return QStringLiteral("<font-triplet name=\"%1\" style=\"%2\" weight=\"%3\"/>")
               .arg(name, QLatin1String(face.style), QLatin1String(face.weight))
        + CrLf;
}

QString fontEntry(const Face &face, const QString &fontFile)
{
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(fontFile).toEncoded());
    const QString name = QLatin1String(face.name);
    return QStringLiteral("<font kerning=\"yes\" embed-url=\"%1\">").arg(mCommon::EscapeXml(url)) + CrLf
        + triplet(name, face) + triplet(name + QStringLiteral("MT"), face) + QStringLiteral("</font>") + CrLf;
}

void writeConfiguration(const QString &configurationFile, const QString &text)
{
    QString error;
    if (!QDir().mkpath(QFileInfo(configurationFile).absolutePath()))
        error = QStringLiteral("Cannot create the folder of %1").arg(configurationFile);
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
    QString text = QStringLiteral("<fop version=\"1.0\"><renderers><renderer mime=\"application/pdf\"><fonts>") + CrLf;
    const qsizetype last = std::size(Faces) - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QString fontFile = getFontFile(QLatin1String(Faces[i].valueName));
        // FOP stops at an entry without a readable file, so a missing face is left out.
        if (!fontFile.isEmpty() && RunTTFReader(fontFile))
            text += fontEntry(Faces[i], fontFile);
        if (i < last)
            addMessage(ProgressMark, false, i == 0);
    }
    text += QStringLiteral("</fonts></renderer></renderers></fop>") + CrLf;
    // Written whole at the end: a set-up cut short leaves no configuration behind.
    writeConfiguration(configurationFile, text);
    addMessage(ProgressMark + QStringLiteral(" Done."), false, false);
    addMessage(QString(), false, true);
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
