#pragma once

#include "store/cBook.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A new project as the new-book command writes it, in a temporary folder:
// "<folder>/Book.vlp", "<folder>/Book/book.xml".
class StoreFixture
{
public:
    // further: "name=abbreviation" pairs after the main language English (en).
    explicit StoreFixture(const QStringList &further = {});

    // A new-book dialog's values: the book "Manual" in English (en) and the
    // further languages, pushed last entry first as the dialog pushes them.
    static cBook newBook(const QStringList &names, const QStringList &abbreviations);

    QString projectFile() const { return m_folder.filePath(QStringLiteral("Book.vlp")); }
    QString projectFolder() const { return m_folder.filePath(QStringLiteral("Book/")); }
    QString bookFile() const { return projectFolder() + QStringLiteral("book.xml"); }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    cBook &book() { return m_book; }

    // Rewrites the project file with one text replaced (UTF-16, as written).
    void replaceInProject(const QString &from, const QString &to) const;
    QString projectText() const;
    static QString text(const QString &path);

private:
    QTemporaryDir m_folder;
    cBook m_book;
};
