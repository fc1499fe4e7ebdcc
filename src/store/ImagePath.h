#pragma once

#include <QString>
#include <QStringView>

// Image "file" values are stored as "img\<language>\<name>", relative to the
// project folder; they are read with "/" and only inside the project's "img"
// folder.
namespace ImagePath {

// The stored value with "/" for "\".
QString localPath(QStringView file);
// The project's image folder, absolute and clean.
QString folder(const QString &projectFolder);
// True when path (absolute and clean) lies inside folder.
bool isInside(const QString &path, const QString &folder);
// The project folder, absolute, ending in "/".
QString absoluteFolder(const QString &projectFolder);
// The image's full path, or "" when it would lead outside the image folder.
QString resolve(const QString &projectFolder, const QString &file);
// As resolve, the absolute project folder (absoluteFolder()) and its image
// folder (folder()) given: for many look-ups.
QString resolveIn(const QString &absoluteProjectFolder, const QString &imageFolder, QStringView file);
// True when the image is a plain file inside the image folder (links that
// lead outside it do not count). For many look-ups: ImageFolder.
bool exists(const QString &projectFolder, const QString &file);
// The hidden name (a QTemporaryFile template) under which a picture
// imported into a language's image folder is written before it takes its
// own; a run that ends inside the copy leaves it.
QString importWorkTemplate();

} // namespace ImagePath
