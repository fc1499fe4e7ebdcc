#pragma once

#include <QString>

class OutputSettings;

// Output-properties files (*.vop, "last.vop"): a header line, then three
// lines per settings control in control order: the name, the value and the
// index ("#NULL#" for a single control). Lines end in CR LF; the text is
// written in UTF-8 and read as UTF-8, a line that is not UTF-8 as
// Windows-1252 (files of older versions).
namespace OutputPropertiesFile {

// Writes every control's value to path, replacing the file in one step:
// on failure the old file is untouched and error says why.
bool SaveProperties(const OutputSettings &settings, const QString &path, QString *error);
// Applies the records of the file at path; controls it does not name, and
// records that name no control or a value the control refuses, are passed
// over. A missing file changes nothing; a file that is not a properties
// file is refused with the "Error reading file" message naming the
// program (its description, e.g. "Vellumor Author 1.0").
void LoadProperties(OutputSettings &settings, const QString &path, const QString &programDescription);

} // namespace OutputPropertiesFile
