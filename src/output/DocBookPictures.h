#pragma once

#include <QString>
#include <QStringList>

// The pictures of the DocBook document a run made, checked before a build
// shows them. Every picture a topic links, and the cover, is shown, or is
// named with its topic: one that is missing, or that may not be shown
// (PictureFile), gives its place to its reference in brackets, so no page
// points at nothing and FOP renders the rest.
//
// Compiled help stores a picture under the name its page links, and the
// help compiler and its viewers read that name byte by byte: a name beyond
// plain ASCII letters would be stored under one name and linked under
// another (percent-encoded). For it each such picture, and a cover given by
// its full path, is copied under a plain name into a folder of stand-ins,
// and the page links that.
class DocBookPictures
{
public:
    // What check found: a line for each picture not shown (its reference,
    // its topic, why) and how many there were.
    struct Outcome
    {
        QStringList lines;
        qsizetype notShown = 0;
    };

    // projectFolder ends in "/"; cover is the cover's full path as the
    // output properties give it ("" none); standIns, when not "", is the
    // folder below the project folder the stand-ins go to ("temp/pictures"),
    // made when needed. The document is rewritten only when a picture was
    // replaced. A file that cannot be read, written or copied raises
    // VellumorError.
    static Outcome check(const QString &docBookFile, const QString &projectFolder, const QString &language,
                         const QString &cover, const QString &standIns = {});
    // Whether the help compiler and its viewers read reference as it is
    // written: a relative path of ASCII letters, digits and "._~+-/".
    static bool isPlainReference(const QString &reference);
};
