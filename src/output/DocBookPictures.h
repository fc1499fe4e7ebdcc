#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The one gate of a run's pictures, passed before any kind is built: every
// picture a topic of the DocBook document links, and the cover, is checked
// as a file (PictureFile) and as an image (PictureImage). One that fails
// is named with its topic and why, and gives its place to its reference in
// brackets, so no page points at nothing and FOP renders the rest. One
// that passes is named as the kind's reader resolves it:
//
// - HTML pages and FOP read a reference as a URI: it is escaped by URI
//   rules, so "#", "%", a blank or a letter beyond ASCII reach the file
//   they name ("a#b.png" is "a%23b.png"); FOP gets the cover as a file URI;
// - FOP shows a picture at its own size, clipped where that is larger
//   than the column or the page: each raster picture is fitted to both;
// - compiled help stores a picture under the name its page links, and the
//   help compiler and its viewers read that name byte by byte: each picture
//   whose reference is not plain ASCII, and a cover given by its full path,
//   is copied under a plain name into a folder of stand-ins, which the page
//   links.
class DocBookPictures
{
public:
    enum class Reader { Pages, Formatter, CompiledHelp };
    struct Naming
    {
        Reader reader = Reader::Pages;
        // CompiledHelp: the folder below the project folder the stand-ins
        // go to ("temp/pictures"), made when needed.
        QString standIns;
        // Formatter: the height a picture may take on a page, in points.
        double pageHeight = 0;
    };

    // What check found: a line for each picture not shown (its reference,
    // its topic, why) and how many there were; the most bytes one picture
    // shown takes decoded.
    struct Outcome
    {
        QStringList lines;
        qsizetype notShown = 0;
        qint64 largestDecoded = 0;
    };

    // projectFolder ends in "/"; cover is the cover's full path as the
    // output properties give it ("" none). The document is rewritten only
    // when a picture was renamed or replaced. A file that cannot be read,
    // written or copied raises VellumorError.
    static Outcome check(const QString &docBookFile, const QString &projectFolder, const QString &language,
                         const QString &cover, const Naming &naming);
    // Whether the help compiler and its viewers read reference as it is
    // written: a relative path of ASCII letters, digits and "._~+-/".
    static bool isPlainReference(const QString &reference);
    // A relative reference as a URI names it: every byte of its UTF-8 but
    // letters, digits, "-._~" and "/" escaped.
    static QString uriReference(const QString &reference);
};
