#pragma once

#include <QString>

// Temporary folders; both answers end with "/" so a file name can be appended.
namespace TempFolders {

// The system's temporary folder (TMPDIR, else /tmp).
QString system();
// A folder in the system's temporary folder that only this user can enter
// (mode 0700, owned by the user, not a link): "vellumor-<uid>", created
// when missing. When another user or a link holds that name, a fresh folder
// of a unique name is made instead. Files with fixed names go here rather
// than into the shared folder. Empty when no folder can be made.
QString privateFolder();

} // namespace TempFolders
