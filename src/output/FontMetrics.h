#pragma once

#include "output/RunLog.h"

#include <QString>
#include <functional>

// The FOP font set-up: a configuration that lets FOP embed the TrueType
// faces of Arial, Times New Roman and Courier New (or the Liberation faces
// with the same metrics), and fallback faces for the characters those lack
// in every style, written once, on the first PDF run. FOP reads the TrueType files itself,
// so no metrics files are made.
class FontMetrics
{
public:
    // The TrueType file of a face named as the Windows fonts keys name it
    // ("Arial Bold (TrueType)"), or "".
    using FaceFinder = std::function<QString(const QString &valueName)>;

    // The configuration, in the user's configuration folder.
    static QString ConfigurationFile();

    // Writes the configuration file (UTF-16 LE with a byte-order mark, CR LF
    // lines) in one step at the end, creating its folder; faces that are not
    // found or cannot be read are left out. Logs one line of progress marks
    // ending in " Done.", then an empty line. A file that cannot be written
    // raises VellumorError before "Done." is logged.
    static void CreateFontMetrics(const RunLog &addMessage, const QString &configurationFile = ConfigurationFile(),
                                  const FaceFinder &getFontFile = GetFontFile);
    static QString GetFontFile(const QString &valueName);
    // Whether the configuration was made by this set-up: one an earlier
    // set-up made has fewer fallbacks, and is made again.
    static bool isCurrent(const QString &configurationFile);
    // The families of the fallback faces, comma-separated, to follow each
    // family a PDF names: FOP takes a character from the first that has it.
    static QString fallbackFamilies();
    // True when FOP can read the face's file.
    static bool RunTTFReader(const QString &ttfFile);
};
