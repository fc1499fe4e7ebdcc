/*
 * Finds duplicate topic and subchapter identifiers by inserting each one into a set and checking
 * whether the set's size grew.
 */
#include "store/BookIds.h"

#include "platform/xml/SaxAttributes.h"
#include "store/BookElements.h"
#include "store/StoreError.h"

void BookIds::note(QStringView element, const SaxAttributes &attributes)
{
    if (!BookElements::isElement(element, u"topic") && !BookElements::isElement(element, u"subchapter"))
        return;
    const QStringView id = attributes.value(u"id");
    // A start tag without an id attribute gives a null view and is not checked.
    if (id.isNull())
        return;
    const qsizetype before = m_ids.size();
    m_ids.insert(id.toString());
    // The reader adds the file, the place and the element.
    if (m_ids.size() == before)
        throw StoreError(StoreError::InvalidArgument, QStringLiteral("Duplicate identifier \"%1\"").arg(id));
}
