#pragma once

#include "platform/sys/ProgramProfile.h"

#include <QByteArray>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>

class StagedRewrite;
class cStack;
class XmlDocument;
class XmlNode;

// The project file: paths, chapter list, languages, identifier counters and
// the export lock. Every change is made to the file as it is now, under a
// lock between processes: it is read again, takes only this change (a
// counter counted on from the file's value, an entry added, replaced or
// removed by its key, a title set alone), and is saved at once, atomically,
// leaving the file marked in use (read-only). What the object answers
// between changes is the file as of its last read.
class cProject
{
public:
    // At most this many top-level chapters and languages: the lists are cStacks.
    static constexpr int MaxEntries = 20;

    // The profile says whether a missing child element is reported, and
    // which work files are reserved names.
    explicit cProject(const ProgramProfile &profile = ProgramProfile::author());
    ~cProject();
    cProject(const cProject &) = delete;
    cProject &operator=(const cProject &) = delete;

    bool Load(const QString &path);
    // Reads the loaded project file again from its bytes as another program
    // left them (read by the caller, under the file's lock), telling no one:
    // false, with the object as it was, when they are not a sound project file.
    bool Reload(const QByteArray &bytes);
    // The project file's saves go into change until it ends; a change that
    // does not happen takes the project back to its file. The project is
    // read again under the change's lock: what a command decides on
    // (chapters, languages, the export lock) is then the file as it is now.
    // Raises StoreError, as ReadAgain.
    void JoinChange(StagedRewrite &change);
    // The file as it is now (through the change that captures it, if any)
    // takes the place of what was read. Raises StoreError, the object as
    // before, when the file is not found or not valid.
    void ReadAgain();
    QString GetProjectFile() const;
    QString GetProjectFolder() const;
    QString getBookFile() const;
    // Raises StoreError::BadName for a name that is not a single path component.
    void setBookFile(const QString &name);
    // The file of the chapter entry with the identifier; the project folder
    // alone when no entry has it.
    QString getChapterFile(const QString &id) const;
    void getChapterFiles(cStack &list) const;
    void getChapterIDs(cStack &list) const;
    void getLanguages(cStack &list) const;
    // The same languages as a list, main first.
    QStringList languageList() const;
    QString getLanguageName(const QString &abbreviation) const;
    QString getLanguageAbrev(const QString &name) const;
    QString GetMainLangAbbrev() const;
    void getAllLanguageNames(cStack &list) const;
    // Removes the chapter entry with the identifier.
    void RemoveChapter(const QString &id);
    // Raise StoreError::TooManyEntries, writing nothing, when the project
    // already has MaxEntries chapters or languages, and StoreError::BadName
    // for a file name or abbreviation that is not a single path component.
    void InsertChapter(const QString &title, const QString &id, const QString &file);
    void InsertLanguage(const QString &name, const QString &abbreviation);
    // Translator's retitle of a top-level chapter in the main language: the
    // entry with the identifier takes the title and moves last, in one save.
    // A failed save raises StoreError with the project file and the entry as
    // they were; an identifier no entry has changes nothing.
    void RetitleChapter(const QString &id, const QString &title);
    bool isFileNameRestricted(const QString &name) const;
    QString getNewTopicID();
    QString getNewSubchapterID();
    void SetLock(const QString &id, const QString &stamp, const QString &description);
    // Removes the export lock when it is the lock of the identifier: a lock
    // another program took since stays.
    void RemoveLock(const QString &id);
    QString GetLockID() const;
    QString GetLockStamp() const;
    QString GetLockDescription() const;
    QString getNewAnchorID();
    QString getNewChapterID();

    // For the commands to ask before they write anything of a new chapter or
    // language: raise StoreError::TooManyEntries when there is no room.
    void CheckChapterRoom() const;
    void CheckLanguageRoom() const;
    // "A project may have at most 20 languages!", for a new project's list.
    static QString LanguageLimitMessage();
    // The project folder of a project file path, ending in "/".
    static QString ProjectFolderOf(const QString &projectFile);
    // Names of the project's files and language folders are single path
    // components, so they stay inside the project folder.
    static bool IsSinglePathComponent(const QString &name);
    // Raises StoreError::BadName for a name that is not.
    static void CheckName(const QString &name);

private:
    // Shows the message with its reason line; false.
    static bool Refuse(const QString &message, const QString &reason);
    // Reads the file (through the change that captures it) under the lock,
    // applies, and saves when apply says it changed something. Raises
    // StoreError, the object as before, when the file is not found or not
    // valid, the save fails, or an unfinished change of the project waits
    // (SingleFileWrite).
    void Change(const std::function<bool()> &apply);
    // The file as it is now; raises StoreError when it is not found or not valid.
    std::unique_ptr<XmlDocument> ReadNow() const;
    // The project file at path; null, with message and reason naming the
    // file as name, when it is no sound project file.
    // From bytes read from path, when given.
    static std::unique_ptr<XmlDocument> Read(const QString &path, const QString &name, QString &message, QString &reason,
                                             const QByteArray *bytes = nullptr);
    // Every save keeps the in-use marker: writable for the save, read-only after.
    void Save();
    QStringList GetRestrictedNames() const;
    QString nextID(const QString &counter, const QString &prefix);
    // Null nodes while not loaded, so every lookup below answers empty.
    XmlNode root() const;
    XmlNode files() const;
    XmlNode languages() const;
    // The first child of node with the name; Translator reports a missing one.
    XmlNode FindChild(const XmlNode &node, const QString &name) const;
    // Of the last chapter entry whose key field has the value key, the child
    // field (field "": the entry itself); null when none matches.
    XmlNode chapterEntry(const QString &keyField, const QString &key, const QString &field) const;
    // answer of the first language whose field equals value.
    QString languageField(const QString &field, const QString &equals, const QString &answer) const;
    QString lockField(const QString &field) const;
    // Appends an element holding one text element per field.
    void appendEntry(XmlNode parent, const QString &name, const QList<QPair<QString, QString>> &fields);

    const ProgramProfile &m_profile;
    std::unique_ptr<XmlDocument> m_document;
    bool m_loaded = false;
    QString m_path;
};
