#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A copy of the sample project of examples/ in a temporary folder.
class SampleCopy
{
public:
    SampleCopy();

    bool copied() const { return m_copied; }
    QString root() const { return m_folder.path(); }
    QString projectFile() const { return m_folder.filePath(QStringLiteral("Sample.vlp")); }
    QString projectFolder() const { return m_folder.filePath(QStringLiteral("Sample/")); }
    QString file(const QString &name) const { return projectFolder() + name; }
    // The chapter files in the project file's order.
    QStringList chapterFiles() const;
    // The identifiers of the topics of a chapter file, in document order.
    static QStringList topicIds(const QString &chapterFile);

private:
    QTemporaryDir m_folder;
    bool m_copied = false;
};
