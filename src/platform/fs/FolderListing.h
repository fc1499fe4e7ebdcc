#pragma once

#include <QFileInfoList>
#include <QString>

// What a folder holds, hidden entries too, as the look for what ended runs
// left sees it: every such look goes through the installed listing, so a
// test or a benchmark can see which folders a command looks into.
class FolderListing
{
public:
    virtual ~FolderListing() = default;

    // The entries of folder, "." and ".." left out; none where it cannot be read.
    virtual QFileInfoList entries(const QString &folder);
};

// The installed listing.
FolderListing &folderListing();
// Installs a listing (not owned); nullptr brings back the plain one.
void setFolderListing(FolderListing *listing);
