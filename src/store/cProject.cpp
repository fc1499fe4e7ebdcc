/*
 * Holds the project XML document and answers lookups from it; every save of the file goes through
 * Change. Change takes a SingleFileWrite lock, swaps in a fresh read via ReadNow, runs an edit
 * lambda, saves through StagedRewrite only when the lambda reports a change, and restores the
 * earlier document if anything throws. Every document taken in, by Load, Reload or ReadNow, passes
 * Read. Read checks the root, the exact version, and, through unsafeNames, that list sizes fit
 * MaxEntries and that file and folder names stay single path components.
 */
#include "store/cProject.h"

#include "platform/dialogs/AfterLocks.h"
#include "platform/dialogs/MessageText.h"
#include "platform/fs/FileAttributes.h"
#include "platform/xml/ParseErrorText.h"
#include "platform/xml/XmlDocument.h"
#include "store/SingleFileWrite.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/cStack.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <utility>

namespace {

// Read sets this as the default message before any check; only the version check replaces it.
const QString NotValid = QStringLiteral("File is not valid!");

// The first child of node with the given name; null when there is none.
XmlNode child(const XmlNode &node, const QString &name)
{
    for (const XmlNode &child : node.childNodes())
        if (child.nodeName() == name)
            return child;
    return XmlNode();
}

// The value of an element: the text of its first child node.
QString value(const XmlNode &element)
{
    return element.firstChild().nodeValue();
}

// Unlike children, names are not checked: any element under languages counts as a language, such
// as both <main> and <language>, while text and comment nodes are ignored.
QList<XmlNode> elements(const XmlNode &node)
{
    QList<XmlNode> found;
    for (const XmlNode &child : node.childNodes())
        if (child.nodeType() == XmlNode::Element)
            found << child;
    return found;
}

QList<XmlNode> children(const XmlNode &node, const QString &name)
{
    QList<XmlNode> found;
    for (const XmlNode &child : node.childNodes())
        if (child.nodeName() == name)
            found << child;
    return found;
}

QString outsideFolder(const QString &what, const QString &name)
{
    return QStringLiteral("The %1 \"%2\" is not a single name inside the project folder.").arg(what, name);
}

// With 21 chapters this reads "The project has 21 top-level chapters; a project may have at most
// 20."
QString tooMany(qsizetype count, const QString &what)
{
    return QStringLiteral("The project has %1 %2; a project may have at most %3.")
        .arg(count)
        .arg(what)
        .arg(cProject::MaxEntries);
}

// Why a project file's names could reach outside the project folder, or its
// lists would not fit into a cStack; empty when they are sound.
QString unsafeNames(const XmlNode &root)
{
    // Sizes are checked before names, and only the first fault found is returned.
    const XmlNode files = child(root, QStringLiteral("files"));
    const XmlNode languages = child(root, QStringLiteral("languages"));
    const QList<XmlNode> chapters = children(files, QStringLiteral("chapter"));
    const QList<XmlNode> allLanguages = elements(languages);
    // Exactly MaxEntries is still accepted here; CheckChapterRoom refuses at that count, because
    // one more would go over it.
    if (chapters.size() > cProject::MaxEntries)
        return tooMany(chapters.size(), QStringLiteral("top-level chapters"));
    if (allLanguages.size() > cProject::MaxEntries)
        return tooMany(allLanguages.size(), QStringLiteral("languages"));
    // A missing or empty book name fails IsSinglePathComponent, so such a file is refused.
    const QString book = value(child(files, QStringLiteral("book")));
    if (!cProject::IsSinglePathComponent(book))
        return outsideFolder(QStringLiteral("book file"), book);
    for (const XmlNode &chapter : chapters) {
        const QString file = value(child(chapter, QStringLiteral("file")));
        if (!cProject::IsSinglePathComponent(file))
            return outsideFolder(QStringLiteral("chapter file"), file);
    }
    // A language abbreviation also names an image folder, so it must stay inside the project
    // folder too.
    for (const XmlNode &language : allLanguages) {
        const QString abbreviation = value(child(language, QStringLiteral("abrev")));
        if (!cProject::IsSinglePathComponent(abbreviation))
            return outsideFolder(QStringLiteral("image folder of the language"), abbreviation);
    }
    return {};
}

// A counter as a signed 32-bit number that can still grow by one: text that
// is no number is a type mismatch, a number beyond the range an overflow.
qint32 counterValue(const QString &text)
{
    // Accepts surrounding whitespace, one sign and digits only: "12.0", "1e3" and "" are type
    // mismatches.
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!integer.match(text).hasMatch())
        throw StoreError(StoreError::TypeMismatch, QStringLiteral("Type mismatch"));
    bool fits = false;
    const qint64 number = text.trimmed().toLongLong(&fits);
    // The upper bound excludes the maximum itself, so nextID's +1 cannot overflow. "2147483646"
    // passes and becomes 2147483647, while "2147483647" is an overflow. Digits beyond the 64-bit
    // range make toLongLong fail, which is also an overflow.
    if (!fits || number < std::numeric_limits<qint32>::min() || number >= std::numeric_limits<qint32>::max())
        throw StoreError(StoreError::Overflow, QStringLiteral("Overflow"));
    return qint32(number);
}

} // namespace

cProject::cProject(const ProgramProfile &profile) : m_profile(profile)
{
}

cProject::~cProject() = default;

bool cProject::Load(const QString &path)
{
    // Clearing the state first means a failed load leaves the object unloaded, even if a project
    // was open before.
    m_loaded = false;
    m_path.clear();
    QString message;
    QString reason;
    // Messages name the file by its file name alone, not its full path.
    std::unique_ptr<XmlDocument> document = Read(path, QFileInfo(path).fileName(), message, reason);
    if (!document)
        return Refuse(message, reason);
    m_document = std::move(document);
    m_path = path;
    m_loaded = true;
    return true;
}

std::unique_ptr<XmlDocument> cProject::Read(const QString &path, const QString &name, QString &message, QString &reason,
                                            const QByteArray *bytes)
{
    auto document = std::make_unique<XmlDocument>();
    // The document is parsed from bytes when they are given, otherwise from the file at path; in
    // both cases path is the location it is tied to.
    document->setValidateOnParse(true);
    message = NotValid;
    if (!(bytes ? document->loadBytes(*bytes, path) : document->load(path))) {
        reason = describeParseError(document->parseError(), name);
        return nullptr;
    }
    const XmlNode root = document->documentElement();
    if (root.isNull() || root.localName() != QLatin1String("project")) {
        reason = QStringLiteral("The root element of \"%1\" is <%2>, not <project>.")
                     .arg(name, root.isNull() ? QString() : root.localName());
        return nullptr;
    }
    const XmlNode version = child(root, QStringLiteral("version"));
    // The version must be exactly "1.0", with no trimming, so "1.0 " is refused.
    if (version.isNull() || value(version) != QLatin1String("1.0")) {
        message = QStringLiteral("File is not a Vellumor 1.0 project file!");
        reason = QStringLiteral("The version of \"%1\" is \"%2\", not \"1.0\".").arg(name, value(version));
        return nullptr;
    }
    if (const QString unsafe = unsafeNames(root); !unsafe.isEmpty()) {
        reason = QStringLiteral("\"%1\": ").arg(name) + unsafe;
        return nullptr;
    }
    return document;
}

bool cProject::Refuse(const QString &message, const QString &reason)
{
    // Always returns false, so Load can return its result directly.
    AfterLocks::msgBox(MessageText::withReason(message, reason), Dialogs::Exclamation);
    return false;
}

QString cProject::GetProjectFile() const
{
    // m_path is set only together with m_loaded, so this and GetProjectFolder are both empty until
    // a load succeeds.
    return m_loaded ? m_path : QString();
}

QString cProject::GetProjectFolder() const
{
    return m_path.isEmpty() ? QString() : ProjectFolderOf(m_path);
}

// "/p/book.xml" has its dot at 4, so the four characters ".xml" are cut, giving "/p/book/".
// "/p/book" becomes "/p/book_files/", and so does a name starting with a dot: ".proj" gives
// "/p/.proj_files/". Only the last extension is cut: "a.b.c" gives "a.b/".
QString cProject::ProjectFolderOf(const QString &projectFile)
{
    const QString name = QFileInfo(projectFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Without an extension no folder of the file's own name can stand beside it.
    if (dot <= 0)
        return projectFile + QStringLiteral("_files/");
    return projectFile.left(projectFile.size() - (name.size() - dot)) + QLatin1Char('/');
}

bool cProject::IsSinglePathComponent(const QString &name)
{
    // Rejects empty names, "." and "..", both kinds of separator, and NUL; other characters such
    // as ":" pass.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

void cProject::CheckName(const QString &name)
{
    if (!IsSinglePathComponent(name))
        throw StoreError(StoreError::BadName, QStringLiteral("\"%1\" is not a valid file name!").arg(name));
}

XmlNode cProject::root() const
{
    return m_loaded ? m_document->documentElement() : XmlNode();
}

XmlNode cProject::files() const
{
    return FindChild(root(), QStringLiteral("files"));
}

XmlNode cProject::languages() const
{
    return FindChild(root(), QStringLiteral("languages"));
}

QString cProject::getBookFile() const
{
    // The folder is joined with the bare book name, so a missing book entry leaves the folder
    // alone.
    return GetProjectFolder() + value(FindChild(files(), QStringLiteral("book")));
}

void cProject::setBookFile(const QString &name)
{
    Change([&] {
        XmlNode book = FindChild(files(), QStringLiteral("book"));
        if (book.isNull())
            return false;
        // The name is checked inside the lambda, after the fresh read: a bad name throws, and
        // Change puts back the earlier document without saving. A missing <book> saves nothing.
        CheckName(name);
        book.setText(name);
        return true;
    });
}

XmlNode cProject::FindChild(const XmlNode &node, const QString &name) const
{
    const XmlNode found = child(node, name);
    // A null parent, as when nothing is loaded, is never reported, so failed lookups do not repeat
    // a dialog for every level.
    if (found.isNull() && !node.isNull() && m_profile.reportsMissingProjectElements)
        AfterLocks::msgBox(QStringLiteral("Child <") + name + QStringLiteral("> element not found!"), Dialogs::OKOnly);
    return found;
}

XmlNode cProject::chapterEntry(const QString &keyField, const QString &key, const QString &field) const
{
    XmlNode found;
    // Every chapter is scanned and later matches overwrite earlier ones, so the last matching
    // entry wins.
    for (const XmlNode &chapter : children(files(), QStringLiteral("chapter"))) {
        const XmlNode keyNode = FindChild(chapter, keyField);
        const XmlNode fieldNode = field.isEmpty() ? chapter : FindChild(chapter, field);
        if (!keyNode.isNull() && !fieldNode.isNull() && value(keyNode) == key)
            found = fieldNode;
    }
    return found;
}

QString cProject::getChapterFile(const QString &id) const
{
    return GetProjectFolder() + value(chapterEntry(QStringLiteral("id"), id, QStringLiteral("file")));
}

void cProject::getChapterFiles(cStack &list) const
{
    for (const XmlNode &chapter : children(files(), QStringLiteral("chapter"))) {
        const XmlNode file = FindChild(chapter, QStringLiteral("file"));
        // Chapters without a file element are skipped, while getChapterIDs pushes one value for
        // every chapter.
        if (!file.isNull())
            list.Push(GetProjectFolder() + value(file));
    }
}

void cProject::getChapterIDs(cStack &list) const
{
    for (const XmlNode &chapter : children(files(), QStringLiteral("chapter")))
        list.Push(value(FindChild(chapter, QStringLiteral("id"))));
}

void cProject::getLanguages(cStack &list) const
{
    cStack reversed;
    // Languages without an abbreviation are left out. Entries go through a temporary cStack before
    // reaching list, and languageList pops list to build its ordered result.
    for (const XmlNode &language : elements(languages())) {
        const XmlNode abbreviation = FindChild(language, QStringLiteral("abrev"));
        if (!abbreviation.isNull())
            reversed.Push(value(abbreviation));
    }
    while (reversed.Count() > 0)
        list.Push(reversed.Pop());
}

QStringList cProject::languageList() const
{
    cStack stack;
    getLanguages(stack);
    QStringList languages;
    while (stack.Count() > 0)
        languages << stack.Pop();
    return languages;
}

QString cProject::languageField(const QString &field, const QString &equals, const QString &answer) const
{
    for (const XmlNode &language : elements(languages())) {
        const XmlNode match = FindChild(language, field);
        // The first matching language answers, unlike chapterEntry, where the last match wins.
        if (!match.isNull() && value(match) == equals)
            return value(FindChild(language, answer));
    }
    return QString();
}

QString cProject::getLanguageName(const QString &abbreviation) const
{
    return languageField(QStringLiteral("abrev"), abbreviation, QStringLiteral("name"));
}

QString cProject::getLanguageAbrev(const QString &name) const
{
    return languageField(QStringLiteral("name"), name, QStringLiteral("abrev"));
}

QString cProject::GetMainLangAbbrev() const
{
    QString abbreviation;
    // When several <main> elements exist, the last one's abbreviation wins; with none the answer
    // is empty.
    for (const XmlNode &language : elements(languages()))
        if (language.localName() == QLatin1String("main"))
            abbreviation = value(FindChild(language, QStringLiteral("abrev")));
    return abbreviation;
}

void cProject::getAllLanguageNames(cStack &list) const
{
    for (const XmlNode &language : elements(languages())) {
        const XmlNode name = FindChild(language, QStringLiteral("name"));
        if (!name.isNull())
            list.Push(value(name));
    }
}

void cProject::RemoveChapter(const QString &id)
{
    Change([&] {
        const QString key = QStringLiteral("id");
        bool removed = false;
        // The search runs again after each removal, so every entry with the identifier goes, not
        // just one. Nothing is saved when none matched.
        for (XmlNode chapter = chapterEntry(key, id, QString()); !chapter.isNull(); chapter = chapterEntry(key, id, QString())) {
            files().removeChild(chapter);
            removed = true;
        }
        return removed;
    });
}

void cProject::appendEntry(XmlNode parent, const QString &name, const QList<QPair<QString, QString>> &fields)
{
    // Builds nodes on m_document, so it must run inside a Change, after the fresh document is in
    // place.
    XmlNode entry = m_document->createElement(name);
    for (const auto &[field, text] : fields) {
        XmlNode child = m_document->createElement(field);
        child.appendChild(m_document->createTextNode(text));
        entry.appendChild(child);
    }
    parent.appendChild(entry);
}

void cProject::InsertChapter(const QString &title, const QString &id, const QString &file)
{
    // Checking the name before Change means a bad file name throws before any lock or read.
    CheckName(file);
    Change([&] {
        if (files().isNull())
            return false;
        // An entry of the identifier is this chapter's: it takes the new fields.
        XmlNode entry = chapterEntry(QStringLiteral("id"), id, QString());
        // Replacing an existing entry needs no room, but a new one does. The replacement is
        // appended, so it moves to the end of the list.
        if (!entry.isNull())
            files().removeChild(entry);
        else
            CheckChapterRoom();
        appendEntry(files(), QStringLiteral("chapter"),
                    {{QStringLiteral("title"), title}, {QStringLiteral("id"), id}, {QStringLiteral("file"), file}});
        return true;
    });
}

void cProject::RetitleChapter(const QString &id, const QString &title)
{
    Change([&] {
        XmlNode entry = chapterEntry(QStringLiteral("id"), id, QString());
        // For an unknown identifier the entry is null, FindChild stays silent and the title is
        // null, so nothing is saved.
        XmlNode titleNode = FindChild(entry, QStringLiteral("title"));
        if (titleNode.isNull())
            return false;
        titleNode.setText(title);
        XmlNode list = files();
        // Removing and re-appending the same node moves it last; the title and the move go out in
        // one save.
        list.appendChild(list.removeChild(entry));
        return true;
    });
}

void cProject::InsertLanguage(const QString &name, const QString &abbreviation)
{
    CheckName(abbreviation);
    Change([&] {
        // A language another program added meanwhile is there once.
        if (languages().isNull() || !getLanguageName(abbreviation).isEmpty())
            return false;
        // Counted on the freshly read file, so languages added meanwhile by another program count.
        // A throw here restores the document and writes nothing.
        CheckLanguageRoom();
        appendEntry(languages(), QStringLiteral("language"),
                    {{QStringLiteral("name"), name}, {QStringLiteral("abrev"), abbreviation}});
        return true;
    });
}

void cProject::CheckChapterRoom() const
{
    // Counts whatever document is held, so outside Change it reflects the last read.
    if (children(files(), QStringLiteral("chapter")).size() >= MaxEntries)
        throw StoreError(StoreError::TooManyEntries,
                         QStringLiteral("The project already has %1 chapters! No more chapters can be inserted.").arg(MaxEntries));
}

void cProject::CheckLanguageRoom() const
{
    if (elements(languages()).size() >= MaxEntries)
        throw StoreError(StoreError::TooManyEntries,
                         QStringLiteral("The project already has %1 languages! No more languages can be added.").arg(MaxEntries));
}

QString cProject::LanguageLimitMessage()
{
    return QStringLiteral("A project may have at most %1 languages!").arg(MaxEntries);
}

QStringList cProject::GetRestrictedNames() const
{
    // A plain list: with the six fixed names a cStack would overflow long
    // before a project reaches its twenty chapters.
    QStringList names;
    for (const XmlNode &chapter : children(files(), QStringLiteral("chapter")))
        names << GetProjectFolder() + value(FindChild(chapter, QStringLiteral("file")));
    // The book and project files go in as bare file names, while the others are full paths;
    // isFileNameRestricted compares all of them ignoring case.
    names << QFileInfo(getBookFile()).fileName() << QFileInfo(m_path).fileName()
          << GetProjectFolder() + QStringLiteral("helpcontextid.xml");
    for (const QString &reserved : m_profile.reservedProjectFiles)
        names << GetProjectFolder() + reserved;
    return names;
}

bool cProject::isFileNameRestricted(const QString &name) const
{
    // Characters that Windows does not allow in file names; a name holding any of them is refused.
    static const QString forbidden = QStringLiteral("\"*?<>|");
    // A name is also refused when a file of that path already exists.
    if (GetRestrictedNames().contains(name, Qt::CaseInsensitive) || QFileInfo::exists(name))
        return true;
    for (const QChar character : forbidden)
        if (name.contains(character))
            return true;
    return false;
}

QString cProject::nextID(const QString &counter, const QString &prefix)
{
    QString id;
    // The counter is read from the freshly locked file, so two programs never hand out the same
    // number: topicid "41" is saved as "42" and gives "topic42". Without the counter element,
    // nothing is saved and the result is empty.
    Change([&] {
        XmlNode element = FindChild(root(), counter);
        if (element.isNull())
            return false;
        element.setText(QString::number(counterValue(value(element)) + 1));
        id = prefix + value(element);
        return true;
    });
    return id;
}

QString cProject::getNewTopicID() { return nextID(QStringLiteral("topicid"), QStringLiteral("topic")); }
QString cProject::getNewSubchapterID() { return nextID(QStringLiteral("subchapterid"), QStringLiteral("sub")); }
QString cProject::getNewAnchorID() { return nextID(QStringLiteral("anchorid"), QStringLiteral("anchor")); }
QString cProject::getNewChapterID() { return nextID(QStringLiteral("chapterid"), QStringLiteral("chapter")); }

void cProject::SetLock(const QString &id, const QString &stamp, const QString &description)
{
    Change([&] {
        if (!m_loaded)
            return false;
        // A project has one lock: the last export's.
        if (const XmlNode lock = FindChild(root(), QStringLiteral("lock")); !lock.isNull())
            root().removeChild(lock);
        appendEntry(root(), QStringLiteral("lock"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("stamp"), stamp}, {QStringLiteral("description"), description}});
        return true;
    });
}

void cProject::RemoveLock(const QString &id)
{
    Change([&] {
        const XmlNode lock = FindChild(root(), QStringLiteral("lock"));
        // The identifier is compared with the lock in the freshly read file, so a lock taken
        // meanwhile by another program stays.
        if (lock.isNull() || GetLockID() != id)
            return false;
        root().removeChild(lock);
        return true;
    });
}

QString cProject::lockField(const QString &field) const
{
    QString result;
    const XmlNode lock = FindChild(root(), QStringLiteral("lock"));
    for (const XmlNode &child : lock.childNodes())
        if (child.localName() == field && child.hasChildNodes())
            result = value(child);
    return result;
}

QString cProject::GetLockID() const { return lockField(QStringLiteral("id")); }
QString cProject::GetLockStamp() const { return lockField(QStringLiteral("stamp")); }
QString cProject::GetLockDescription() const { return lockField(QStringLiteral("description")); }

bool cProject::Reload(const QByteArray &bytes)
{
    if (!m_loaded)
        return false;
    QString message;
    QString reason;
    // On failure, message and reason are dropped and no dialog is shown; the path and loaded state
    // never change here.
    std::unique_ptr<XmlDocument> now = Read(m_path, QFileInfo(m_path).fileName(), message, reason, &bytes);
    if (now)
        m_document = std::move(now);
    return bool(now);
}

std::unique_ptr<XmlDocument> cProject::ReadNow() const
{
    // Existence is checked on the project path, but the content comes from
    // StagedRewrite::currentOf, so a change that captured the file supplies its staged content.
    if (!QFileInfo::exists(m_path))
        throw StoreError(StoreError::FileError, QStringLiteral("File not found: ") + m_path);
    QString message;
    QString reason;
    std::unique_ptr<XmlDocument> now = Read(StagedRewrite::currentOf(m_path), QFileInfo(m_path).fileName(), message, reason);
    if (!now)
        throw StoreError(StoreError::FileError, MessageText::withReason(message, reason));
    return now;
}

void cProject::ReadAgain()
{
    // m_document is assigned only after ReadNow returns, so a throw leaves the old document in
    // place.
    if (m_loaded)
        m_document = ReadNow();
}

void cProject::Change(const std::function<bool()> &apply)
{
    if (!m_loaded)
        return;
    const SingleFileWrite write(m_path, m_path);
    // A refusal throws before anything is read or written.
    if (const QString refusal = write.refusal(); !refusal.isEmpty())
        throw StoreError(StoreError::FileError, refusal);
    // A change that fails leaves the project as it was before it.
    std::unique_ptr<XmlDocument> before = std::exchange(m_document, ReadNow());
    try {
        if (apply())
            Save();
    } catch (...) {
        // Any exception from apply or Save puts back the document held before the change.
        m_document = std::move(before);
        throw;
    }
}

void cProject::Save()
{
    QString error;
    // The rewrite keeps the file's mode, the in-use marker with it.
    if (!StagedRewrite::save(*m_document, m_path, &error))
        throw StoreError(StoreError::FileError, error);
    // Read-only is the in-use marker that the rewrite's kept mode carries into the next save.
    FileAttributes::setReadOnly(m_path);
}

void cProject::JoinChange(StagedRewrite &change)
{
    // If the change does not happen, the callback loads the file again from the path captured at
    // this moment. Load shows its dialog when that read fails.
    change.capture(m_path, [this, path = m_path] { Load(path); });
    // Reading again after the capture sends the read through the change, so later decisions rest
    // on the file as it is under the change's lock.
    ReadAgain();
}
