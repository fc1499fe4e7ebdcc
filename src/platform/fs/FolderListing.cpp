/*
 * Lists folders through a replaceable listing: folderListing returns the installed one, else a
 * static plain instance that includes hidden and system entries.
 */
#include "platform/fs/FolderListing.h"

#include <QDir>

namespace {

FolderListing *installed = nullptr;

} // namespace

QFileInfoList FolderListing::entries(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

FolderListing &folderListing()
{
    static FolderListing plain;
    return installed ? *installed : plain;
}

void setFolderListing(FolderListing *listing)
{
    installed = listing;
}
