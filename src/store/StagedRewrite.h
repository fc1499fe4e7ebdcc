#pragma once

#include "store/WorkFile.h"

#include <QString>
#include <vector>

// Rewrites several files as one change. Each file's new text goes into a
// work file of its own beside it; only when every file has been rewritten
// does commit rename the work files over their files. A rewrite that fails,
// a discard, or an object let go before commit removes every work file and
// leaves every file as it was.
//
//   StagedRewrite staged;
//   for (file : files) if (staged.stage(file, filter) != WorkFile::Staged) return; // nothing changed
//   ... what must hold before the files change ...
//   if (!staged.commit()) ... staged.errorString()
class StagedRewrite
{
public:
    StagedRewrite() = default;
    ~StagedRewrite();
    StagedRewrite(const StagedRewrite &) = delete;
    StagedRewrite &operator=(const StagedRewrite &) = delete;

    // Streams file through filter into a new work file beside it. Any
    // result but Staged has already discarded everything staged so far.
    WorkFile::Result stage(const QString &file, cSAXChapterFilter &filter);
    // Stages text as the whole new content of file (UTF-16 LE with a
    // byte-order mark); file need not exist yet.
    WorkFile::Result stage(const QString &file, QStringView text);
    // Renames every work file over its file, in the order staged. Renames
    // within a folder do not fail short of the disk itself; if one does,
    // the files before it hold their new text, it and the ones after it
    // keep their old text, and false is returned.
    bool commit();
    // Removes every work file; no file changes.
    void discard();

    // Why the last stage or commit failed to write; empty after a parse error.
    QString errorString() const { return m_error; }

private:
    template <typename Content>
    WorkFile::Result stageContent(const QString &file, Content &&content);

    struct Entry
    {
        WorkFile work;
        QString file;
    };

    std::vector<Entry> m_staged;
    QString m_error;
};
