#include "platform/error/VellumorError.h"

VellumorError::VellumorError(int number, const QString &description)
    : m_number(number), m_description(description), m_what(description.toUtf8())
{
}
