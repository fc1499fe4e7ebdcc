#pragma once

#include <QByteArray>
#include <QString>

// A tool's result mended after the tool: its bytes read, mended, and put
// back through a work file beside it only when the mend changed them.
namespace FileMend {

using Mend = QByteArray (*)(const QByteArray &);

// False with error, and the file as it was, when it cannot be read or
// written.
bool mend(const QString &path, Mend mended, QString *error);

} // namespace FileMend
