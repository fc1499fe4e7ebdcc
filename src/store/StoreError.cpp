/*
 * Builds a store error from its number and description.
 */
#include "store/StoreError.h"

// The description, converted to a standard string, also becomes what() returns.
StoreError::StoreError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}
