#pragma once

#include "output/RunLog.h"

#include <QString>

// Puts the images a DocBook document shows, and the cover, beside an HTML
// output: into outSubfolder "/img/<language>", emptied first. The document
// names them as the pages link them, escaped by URI rules (DocBookPictures). Only regular
// files inside the project's "img/<language>" folder are copied (keeping
// their subfolders), never through a link and never outside the project's
// "output" folder (PictureFile); an image that does not exist is skipped
// without a word (DocBookPictures has named it and taken it out).
class ImageCopier
{
public:
    // projectFolder ends in "/"; outSubfolder is relative to it and lies in
    // its "output" folder ("output/html"); docBookFile "" lists no image;
    // coverImage is a full path or "". An image or cover that is refused,
    // and a failure (a parse error, a folder or copy refused), is reported
    // in red: "Error while copying images!" once, then each file with the
    // system's reason; a failure ends the copying. Answers "" when every
    // image and the cover were copied, else how many were not and why
    // ("2 of 7 images were not copied: <file>: <reason>").
    static QString CopyImages(const QString &projectFolder, const QString &docBookFile, const QString &outSubfolder,
                              const QString &language, const QString &coverImage, const RunLog &addMessage);
};
