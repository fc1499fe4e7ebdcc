/*
 * Reads every context record of the book and maps each number that parses as an integer to the
 * record's topic; a later record with the same number replaces the earlier one.
 */
#include "services/ContextTopics.h"

#include "services/ContextRecords.h"
#include "store/BookElements.h"

namespace ContextTopics {

std::optional<Topics> read(const QString &bookFile)
{
    ContextRecords records;
    if (!BookElements::readWholeBook(bookFile, records))
        return std::nullopt;
    Topics topics;
    for (const ContextRecords::Record &record : records.records()) {
        bool number = false;
        // The number is trimmed first, so " 12 " counts as 12, while "12a" fails toInt and its
        // record is skipped.
        const qint32 id = record.number.trimmed().toInt(&number);
        if (number)
            topics.insert(id, record.topic);
    }
    return topics;
}

} // namespace ContextTopics
