#pragma once

#include <QString>
#include <functional>

// Where a build step reports: the output dialog's AddMessage. newLine starts
// the message on a line of its own; red turns the whole log red.
using RunLog = std::function<void(const QString &message, bool red, bool newLine)>;
