#pragma once

#include "store/cStack.h"

#include <QString>
#include <memory>

// A book's values as the book dialogs and cBookFile exchange them.
class cBook
{
public:
    QString MainLangAbbrev() const { return m_mainLangAbbrev; }
    void setMainLangAbbrev(const QString &value) { m_mainLangAbbrev = value; }
    QString MainLangName() const { return m_mainLangName; }
    void setMainLangName(const QString &value) { m_mainLangName = value; }
    // The further languages; the first read of a fresh holder creates an
    // empty stack and keeps it, so pushes onto it are seen by later reads.
    std::shared_ptr<cStack> LangAbrevs() const;
    void setLangAbrevs(std::shared_ptr<cStack> stack) { m_langAbrevs = std::move(stack); }
    std::shared_ptr<cStack> LangNames() const;
    void setLangNames(std::shared_ptr<cStack> stack) { m_langNames = std::move(stack); }
    QString ProjectFile() const { return m_projectFile; }
    void setProjectFile(const QString &value) { m_projectFile = value; }
    QString BookFile() const { return m_bookFile; }
    void setBookFile(const QString &value) { m_bookFile = value; }
    QString BookTime() const { return m_bookTime; }
    void setBookTime(const QString &value) { m_bookTime = value; }
    QString BookDate() const { return m_bookDate; }
    void setBookDate(const QString &value) { m_bookDate = value; }
    QString Version() const { return m_version; }
    void setVersion(const QString &value) { m_version = value; }
    QString Author() const { return m_author; }
    void setAuthor(const QString &value) { m_author = value; }
    QString Title() const { return m_title; }
    void setTitle(const QString &value) { m_title = value; }

private:
    QString m_title;
    QString m_author;
    QString m_version;
    QString m_bookDate;
    QString m_bookTime;
    QString m_bookFile;
    QString m_projectFile;
    mutable std::shared_ptr<cStack> m_langNames;
    mutable std::shared_ptr<cStack> m_langAbrevs;
    QString m_mainLangName;
    QString m_mainLangAbbrev;
};
