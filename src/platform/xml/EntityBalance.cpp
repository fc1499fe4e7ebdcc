#include "platform/xml/EntityBalance.h"

void EntityBalance::entityEnded()
{
    if (m_open.isEmpty())
        return;
    const Open entity = m_open.takeLast();
    if (entity.depth != m_depth && m_unbalancedFile.isEmpty())
        m_unbalancedFile = entity.file;
}

