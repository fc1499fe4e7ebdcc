#pragma once

#include <QSet>
#include <QString>

class SaxAttributes;

// The identifiers of the topics and subchapters met in one read of the
// whole book. Each names one element: the tree keys its node by it, and
// every command finds the element by it. A second element with an
// identifier met before raises StoreError, which ends the parse, so no
// element is read that the tree would leave out and output would still
// publish.
class BookIds
{
public:
    // Notes the identifier of a topic or subchapter start tag; other
    // elements are passed over.
    void note(QStringView element, const SaxAttributes &attributes);

private:
    QSet<QString> m_ids;
};
