/*
 * Checks every picture of a DocBook file against the project's files and rewrites the file so that
 * the chosen reader finds them. check loads the file without validation or external entities.
 * collect then gathers each imagedata in document order, with its book, chapter or section and
 * whether it lies under a cover releaseinfo. One Checker handles each picture in turn: a picture
 * that cannot be shown is logged and its object is swapped for bracketed text, and any other
 * picture is renamed for the reader. The file is written back only when the Checker changed
 * something. Failures to load, copy or write throw VellumorError.
 */
#include "output/DocBookPictures.h"

#include "output/OutputFolder.h"
#include "output/PictureFile.h"
#include "output/PictureImage.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {

// Never returns; every file failure here ends the check with a FileError.
[[noreturn]] void fail(const QString &what)
{
    throw VellumorError(VellumorError::FileError, what);
}

// The book, chapter or topic a picture stands in, as the log names it.
struct Place
{
    QString kind;
    QString title;
};

// An element's own title: its "title" child, the book's in its "bookinfo".
QString titleOf(const XmlNode &element)
{
    // The first title or bookinfo child decides; a bookinfo is searched the same way for its own
    // title.
    for (const XmlNode &child : element.childNodes()) {
        if (child.nodeType() != XmlNode::Element)
            continue;
        if (child.localName() == u"title")
            return child.text().simplified();
        if (child.localName() == u"bookinfo")
            return titleOf(child);
    }
    return {};
}

struct Picture
{
    XmlNode imagedata;
    Place place;
    bool cover;
};

// Every imagedata in document order, with the place it stands in.
void collect(const XmlNode &node, const Place &place, bool cover, QList<Picture> &pictures)
{
    for (const XmlNode &child : node.childNodes()) {
        if (child.nodeType() != XmlNode::Element)
            continue;
        const QString name = child.localName();
        if (name == u"imagedata") {
            pictures.append({child, place, cover});
            continue;
        }
        Place inner = place;
        // Sections are logged as topics; any other element passes its place on unchanged.
        if (name == u"book" || name == u"chapter" || name == u"section")
            inner = {name == u"section" ? QStringLiteral("topic") : name, titleOf(child)};
        // The cover flag holds for everything below a releaseinfo whose role is cover, at any
        // depth.
        collect(child, inner, cover || (name == u"releaseinfo" && child.getAttribute(QStringLiteral("role")) == u"cover"),
                pictures);
    }
}

using Reader = DocBookPictures::Reader;

class Checker
{
public:
    Checker(XmlDocument &document, const QString &projectFolder, const QString &language, const QString &cover,
            const DocBookPictures::Naming &naming)
        : m_document(document)
        , m_projectFolder(projectFolder)
        , m_images(QDir::cleanPath(projectFolder + QStringLiteral("img/") + language))
        , m_cover(cover)
        , m_naming(naming)
    {
    }

    void check(const Picture &picture)
    {
        const QString reference = picture.imagedata.getAttribute(QStringLiteral("fileref"));
        // For a cover, the file is the cover path. For a topic picture, whyNotShown overwrites
        // source with the file found for the reference.
        QString source = m_cover;
        const QString why = whyNotShown(picture, reference, source);
        if (!why.isEmpty()) {
            // The log names a cover by its path and any other picture by its reference.
            name(picture, picture.cover ? m_cover : reference, why);
            replace(picture.imagedata, reference);
            return;
        }
        // whyNotShown has already examined this file, so this call only reads the cache.
        const PictureImage::Examined &examined = examine(source);
        // The largest decoded size over all shown pictures goes into the outcome.
        m_outcome.largestDecoded = std::max(m_outcome.largestDecoded, examined.decodedBytes);
        rename(picture, reference, source, examined);
    }

    bool changed() const { return m_changed; }
    DocBookPictures::Outcome &outcome() { return m_outcome; }

private:
    // Why the picture is not shown, "" when it is; source gets its file.
    QString whyNotShown(const Picture &picture, const QString &reference, QString &source)
    {
        // An empty cover path counts as missing without asking PictureFile.
        const PictureFile::Verdict verdict =
            picture.cover ? (m_cover.isEmpty() ? PictureFile::Missing : PictureFile::ofCover(m_cover))
                          : PictureFile::ofTopic(reference, m_projectFolder, m_images, &source);
        if (verdict == PictureFile::Missing)
            return QStringLiteral(" is missing!");
        QString refusal;
        if (verdict == PictureFile::Refused)
            refusal = picture.cover ? PictureFile::coverRefusal() : PictureFile::refusal(m_images);
        else if (const PictureImage::Examined &examined = examine(source); !examined.refusal.isEmpty())
            refusal = examined.refusal;
        else if (m_naming.reader != Reader::Formatter)
            refusal = examined.pageRefusal;
        return refusal.isEmpty() ? QString() : QStringLiteral(" cannot be shown: ") + refusal;
    }

    // Each file once, however often it is shown.
    const PictureImage::Examined &examine(const QString &source)
    {
        auto known = m_examined.constFind(source);
        // insert returns an iterator to the new entry, so the reference answered always points
        // into m_examined.
        if (known == m_examined.cend())
            known = m_examined.insert(source, PictureImage::examine(source));
        return *known;
    }

    void name(const Picture &picture, const QString &shown, const QString &why)
    {
        const QString what = picture.cover ? QStringLiteral("Cover picture \"%1\"").arg(shown)
                                           : QStringLiteral("Picture \"%1\" of %2 \"%3\"")
                                                 .arg(shown, picture.place.kind, picture.place.title);
        // For example: Picture "a.png" of chapter "Intro" is missing!
        m_outcome.lines << what + why;
        ++m_outcome.notShown;
    }

    // The name the kind's reader resolves to the file.
    void rename(const Picture &picture, const QString &reference, const QString &source,
                const PictureImage::Examined &examined)
    {
        XmlNode imagedata = picture.imagedata;
        switch (m_naming.reader) {
        case Reader::Pages:
            setReference(imagedata, reference, DocBookPictures::uriReference(reference));
            break;
        case Reader::Formatter:
            setReference(imagedata, reference,
                         picture.cover ? QUrl::fromLocalFile(source).toString(QUrl::FullyEncoded)
                                       : DocBookPictures::uriReference(reference));
            fit(imagedata, examined.points);
            break;
        case Reader::CompiledHelp:
            // Plain references stay as they are; any other reference is pointed at a copy under a
            // plain name.
            if (!DocBookPictures::isPlainReference(reference))
                setReference(imagedata, reference, standIn(source));
            break;
        }
    }

    void setReference(XmlNode &imagedata, const QString &reference, const QString &named)
    {
        // Only a real change marks the document for writing.
        if (named == reference)
            return;
        imagedata.setAttribute(QStringLiteral("fileref"), named);
        m_changed = true;
    }

    // A raster picture at its scale, but no wider than its column (the
    // formatter resolves the percentage) nor higher than a page: its width
    // the smaller of the two, its content scaled to that width.
    void fit(XmlNode &imagedata, const QSizeF &points)
    {
        if (points.isEmpty())
            return;
        bool number = false;
        const double scale = imagedata.getAttribute(QStringLiteral("scale")).toDouble(&number);
        // A scale that is missing, not a number or not above 0 counts as 100%. Example: 400x300
        // points at scale 50 gives 200x150; with a page height of 100 this becomes 133.33x100,
        // written as "min(100%, 133.33pt)".
        QSizeF size = points * (number && scale > 0 ? scale / 100 : 1);
        if (size.height() > m_naming.pageHeight)
            size *= m_naming.pageHeight / size.height();
        // scale is removed, as its effect is already in the computed width.
        imagedata.removeAttribute(QStringLiteral("scale"));
        imagedata.setAttribute(QStringLiteral("scalefit"), QStringLiteral("1"));
        imagedata.setAttribute(QStringLiteral("width"),
                               QStringLiteral("min(100%, %1pt)").arg(QString::number(size.width(), 'f', 2)));
        m_changed = true;
    }

    // The picture's object gives way to its reference in brackets (or to
    // the text the object has already).
    void replace(const XmlNode &imagedata, const QString &reference)
    {
        const XmlNode imageObject = imagedata.parentNode();
        XmlNode mediaObject = imageObject.parentNode();
        // Only the imageobject is removed; the mediaobject keeps its other children.
        mediaObject.removeChild(imageObject);
        m_changed = true;
        // An existing textobject serves as the replacement text, so none is added.
        for (const XmlNode &child : mediaObject.childNodes())
            if (child.localName() == u"textobject")
                return;
        XmlNode phrase = m_document.createElement(QStringLiteral("phrase"));
        // The phrase holds the reference in brackets, for example "[img/a.png]".
        phrase.setText(u'[' + reference + u']');
        XmlNode textObject = m_document.createElement(QStringLiteral("textobject"));
        textObject.appendChild(phrase);
        mediaObject.appendChild(textObject);
    }

    // The stand-in of source: a copy under a plain name, one per file.
    QString standIn(const QString &source)
    {
        const auto known = m_standInOf.constFind(source);
        if (known != m_standInOf.cend())
            return *known;
        const QString suffix = QFileInfo(source).suffix();
        // Copies are numbered by how many already exist: the first is "standIns/1", the second
        // "standIns/2". The source's suffix is added only when it is plain itself, as in
        // "standIns/1.png".
        QString reference = m_naming.standIns + QLatin1Char('/') + QString::number(m_standInOf.size() + 1);
        if (!suffix.isEmpty() && DocBookPictures::isPlainReference(suffix))
            reference += u'.' + suffix;
        QString error;
        // The folder is made inside the project folder before the copy; either failure throws with
        // its error text.
        if (!OutputFolder::makePath(m_projectFolder + m_naming.standIns, m_projectFolder, m_projectFolder, &error)
            || !OutputFolder::copyFile(source, m_projectFolder + reference, &error))
            fail(error);
        // Recorded only after the copy has worked, so a later picture of the same file reuses this
        // copy.
        m_standInOf.insert(source, reference);
        return reference;
    }

    XmlDocument &m_document;
    QString m_projectFolder;
    QString m_images;
    QString m_cover;
    DocBookPictures::Naming m_naming;
    QHash<QString, PictureImage::Examined> m_examined;
    QHash<QString, QString> m_standInOf;
    bool m_changed = false;
    DocBookPictures::Outcome m_outcome;
};

} // namespace

DocBookPictures::Outcome DocBookPictures::check(const QString &docBookFile, const QString &projectFolder,
                                                const QString &language, const QString &cover, const Naming &naming)
{
    XmlDocument document;
    // While loading, there is no DTD validation and no external entities are resolved.
    document.setValidateOnParse(false);
    document.setResolveExternals(false);
    if (!document.load(docBookFile))
        fail(docBookFile + QStringLiteral(": ") + document.parseError().reason);
    QList<Picture> pictures;
    // Starting from the document node makes the root element one of the children collect visits,
    // so a root book sets the first place. Gathering every picture first means that the removals
    // replace makes do not disturb the walk over the tree.
    collect(document.documentElement().parentNode(), {}, false, pictures);
    Checker checker(document, projectFolder, language, cover, naming);
    for (const Picture &picture : std::as_const(pictures))
        checker.check(picture);
    QString error;
    // The file is written back as UTF-8, and only when some reference, size or object changed;
    // otherwise it is left untouched.
    if (checker.changed() && !FileReplace::replace(docBookFile, document.xml().toUtf8(), &error))
        fail(error);
    return checker.outcome();
}

bool DocBookPictures::isPlainReference(const QString &reference)
{
    // One or more segments of letters, digits and ._~+- joined by single slashes: "img/a.png" is
    // plain, while "/img/a.png", "img//a.png" and "my pic.png" are not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._~+-]+(/[A-Za-z0-9._~+-]+)*$"));
    // A ".." segment is refused even though its characters match: "../a.png" is not plain.
    return plain.match(reference).hasMatch() && !reference.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString DocBookPictures::uriReference(const QString &reference)
{
    // Everything except unreserved characters and "/" is percent-encoded: "my pic.png" gives
    // "my%20pic.png".
    return QString::fromLatin1(QUrl::toPercentEncoding(reference, "/"));
}
