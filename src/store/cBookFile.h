#pragma once

#include "store/LoadedXmlFile.h"

#include <QString>

class cBook;

// The book file read without its chapter entities: the book's titles,
// author, version, date, time and the order of its chapter references.
// Each change is made to the file as it is now (read again under a lock
// between processes) and carries only this change: the values changed
// from those read, one title, one chapter reference moved.
class cBookFile
{
public:
    // True when the file parsed and has a root; a parse error is shown first.
    // projectFile: the project of the book, whose unfinished change its
    // changes wait for.
    bool Load(const QString &path, const QString &projectFile = {});
    // lang "" stands for CurrentLanguage.
    void getProperties(cBook &book, const QString &lang) const;
    // Saves the values of book that differ from those read; raises
    // StoreError when the file cannot be written.
    void setProperties(const cBook &book, const QString &lang);
    // The title of the current language copied for a new language, unless
    // the book has one of that language already.
    void addLangTitle(const QString &abbreviation);
    // Puts the reference of chapter entity right before that of beforeEntity
    // and saves; false when the file is not loaded or lacks either reference
    // (nothing saved). Raises StoreError when the file cannot be written.
    bool moveChapter(const QString &entity, const QString &beforeEntity);
    // Translator: every title of the book in lang takes title as its text,
    // or a book without one gets it; the file is saved. Raises StoreError when
    // the file cannot be written (it keeps its old content).
    void SetNewTitle(const QString &title, const QString &lang);

private:
    // A title of lang before the book's shared values.
    void insertTitle(const QString &title, const QString &lang);

    LoadedXmlFile m_file;
};
