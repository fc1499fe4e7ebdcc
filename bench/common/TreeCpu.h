#pragma once

#include <QtGlobal>

// The CPU time of a process and of every process it started (a web
// engine's browser, GPU and page processes), all their threads: the cost
// of work that a program hands to processes of its own, as a page load
// does. Threads that end between two looks take their time with them, so
// it suits processes that keep their threads, as the web engine's do.
namespace TreeCpu {

// Milliseconds of CPU the process pid and its descendants have spent so far.
double of(qint64 pid);
// The same for this process.
double now();

} // namespace TreeCpu
