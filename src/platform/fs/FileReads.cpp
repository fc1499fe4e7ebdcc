#include "platform/fs/FileReads.h"

#include <atomic>

namespace {

// Reads may come from any thread.
std::atomic<FileReads *> installed = nullptr;

} // namespace

void noteFileRead(const QString &path)
{
    if (FileReads *watcher = installed.load())
        watcher->reading(path);
}

FileReads *setFileReads(FileReads *watcher)
{
    return installed.exchange(watcher);
}
