#pragma once

#include <QString>

#include <functional>

// Copies a picture file into a project's image folder.
namespace ImageImport {

enum class Result {
    Copied,
    Missing, // the chosen file is not a file
    Exists,  // the folder holds a file of that name already
    Failed,  // reading, writing or naming the copy failed
    Refused, // acceptable() refused the file, after its own message
};

// Copies source into folder (ending in "/") under source's own name. Nothing
// is ever overwritten, and a copy that fails leaves nothing behind: it is
// written beside its target and only then takes the name. acceptable() has
// the last word on a file that could be copied.
Result copyInto(const QString &source, const QString &folder,
                const std::function<bool(const QString &)> &acceptable = {});

} // namespace ImageImport
