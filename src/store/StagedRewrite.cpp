#include "store/StagedRewrite.h"

#include "platform/fs/FileReplace.h"

StagedRewrite::~StagedRewrite()
{
    discard();
}

WorkFile::Result StagedRewrite::stage(const QString &file, cSAXChapterFilter &filter)
{
    m_error.clear();
    const QString workPath = FileReplace::reserveBeside(file, &m_error);
    if (workPath.isEmpty()) {
        discard();
        return WorkFile::Failed;
    }
    WorkFile work(workPath);
    const WorkFile::Result result = work.stage(file, filter);
    if (result != WorkFile::Staged) {
        m_error = work.errorString();
        discard();
        return result;
    }
    m_staged.push_back({work, file});
    return result;
}

bool StagedRewrite::commit()
{
    m_error.clear();
    for (auto entry = m_staged.begin(); entry != m_staged.end(); ++entry) {
        if (!entry->work.commitTo(entry->file)) {
            m_error = entry->work.errorString();
            m_staged.erase(m_staged.begin(), entry + 1);
            discard();
            return false;
        }
    }
    m_staged.clear();
    return true;
}

void StagedRewrite::discard()
{
    for (Entry &entry : m_staged)
        entry.work.remove();
    m_staged.clear();
}
