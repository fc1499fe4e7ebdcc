#pragma once

#include <QString>

// Where the program reads a file's content (every file it parses, and the
// bytes of a project's files it reads whole): each such read is told to the
// installed watcher first. Tests and benchmarks install one to count the
// reads of a file; the programs install none.
class FileReads
{
public:
    virtual ~FileReads() = default;

    // path is about to be read; called on the reading thread.
    virtual void reading(const QString &path) = 0;
};

// Tells the installed watcher, if any, that path is about to be read.
void noteFileRead(const QString &path);
// Installs watcher (not owned); nullptr for none. Returns the one installed
// before, for a scope to put back.
FileReads *setFileReads(FileReads *watcher);
