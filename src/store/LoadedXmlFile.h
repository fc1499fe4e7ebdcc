#pragma once

#include <QString>
#include <functional>
#include <memory>

class XmlDocument;
class XmlNode;

// An XML file loaded with validation and its external entities left
// unresolved, saved back in place atomically: the common part of the book
// file and the settings files.
class LoadedXmlFile
{
public:
    LoadedXmlFile();
    ~LoadedXmlFile();
    LoadedXmlFile(const LoadedXmlFile &) = delete;
    LoadedXmlFile &operator=(const LoadedXmlFile &) = delete;

    // A parse error is shown as "error on line ..." with a critical icon;
    // the holder then stays as it was. projectFile: the project the file
    // belongs to, whose unfinished change its writes wait for; "" for none.
    bool load(const QString &path, const QString &projectFile = {});
    bool loaded() const { return m_loaded; }
    QString path() const { return m_path; }
    XmlDocument &document() { return *m_document; }
    XmlNode root() const;
    // Raises StoreError when the file cannot be written; it keeps its old content.
    void save();
    // A change of a loaded file made to the file as it is now: under a lock
    // between processes the file is read again (through the change that
    // captures it, if any), apply changes the document, and it is saved
    // when apply says it changed something. Raises StoreError when the file
    // cannot be read again or written, or an unfinished change of its
    // project waits (SingleFileWrite); it keeps its content then.
    void change(const std::function<bool()> &apply);

private:
    // The document at path; null with the parse error's text in error.
    static std::unique_ptr<XmlDocument> parse(const QString &path, QString &error);

    std::unique_ptr<XmlDocument> m_document;
    bool m_loaded = false;
    QString m_path;
    QString m_projectFile;
};
