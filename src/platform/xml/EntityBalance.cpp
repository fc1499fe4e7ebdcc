/*
 * Keeps a stack of the open external entities, each with the element depth at which it began,
 * against a running depth counter.
 */
#include "platform/xml/EntityBalance.h"

bool EntityBalance::entityEnded(QString *file)
{
    // An end with no entity open counts as having held elements, so it is not reported as empty.
    if (m_open.isEmpty())
        return true;
    const Open entity = m_open.takeLast();
    // A depth other than at the start means elements were opened or closed across the entity's
    // edge; only the first such file is kept.
    if (entity.depth != m_depth && m_unbalancedFile.isEmpty())
        m_unbalancedFile = entity.file;
    *file = entity.file;
    return entity.hadElement;
}

void EntityBalance::elementStarted()
{
    ++m_depth;
    // Written once per entity: every start tag passes here.
    if (!m_open.isEmpty() && !m_open.constLast().hadElement)
        m_open.last().hadElement = true;
}

QString EntityBalance::suspectFile() const
{
    if (!m_unbalancedFile.isEmpty() || m_open.isEmpty())
        return m_unbalancedFile;
    return m_open.last().file;
}
