#include "platform/xml/EntityBalance.h"

void EntityBalance::entityEnded()
{
    if (m_open.isEmpty())
        return;
    const Open entity = m_open.takeLast();
    if (entity.depth != m_depth && m_unbalancedFile.isEmpty())
        m_unbalancedFile = entity.file;
}


QString EntityBalance::suspectFile() const
{
    if (!m_unbalancedFile.isEmpty() || m_open.isEmpty())
        return m_unbalancedFile;
    return m_open.last().file;
}
