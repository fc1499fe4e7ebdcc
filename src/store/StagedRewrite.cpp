#include "store/StagedRewrite.h"

#include "platform/fs/FileReplace.h"

StagedRewrite::~StagedRewrite()
{
    discard();
}

template <typename Content>
WorkFile::Result StagedRewrite::stageContent(const QString &file, Content &&content)
{
    m_error.clear();
    const QString workPath = FileReplace::reserveBeside(file, &m_error);
    if (workPath.isEmpty()) {
        discard();
        return WorkFile::Failed;
    }
    WorkFile work(workPath);
    const WorkFile::Result result = content(work);
    if (result != WorkFile::Staged) {
        m_error = work.errorString();
        discard();
        return result;
    }
    m_staged.push_back({work, file});
    return result;
}

WorkFile::Result StagedRewrite::stage(const QString &file, cSAXChapterFilter &filter)
{
    return stageContent(file, [&](WorkFile &work) { return work.stage(file, filter); });
}

WorkFile::Result StagedRewrite::stage(const QString &file, QStringView text)
{
    return stageContent(file, [&](WorkFile &work) { return work.stage(text); });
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
