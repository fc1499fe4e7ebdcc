#pragma once

#include <QtGlobal>

// What a process holds of memory now: its resident set, the bytes its heap
// has handed out and not had back, and the resident sets of the web engine's
// processes it started (the editing page's renderer among them).
namespace ProcessFigures {

struct Memory
{
    qint64 resident = 0;    // bytes
    qint64 heapInUse = 0;   // bytes
    qint64 webProcesses = 0; // bytes, all of them together
};

Memory now();

} // namespace ProcessFigures
