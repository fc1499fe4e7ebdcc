/*
 * Keeps each error's message twice: as a QString for the user, and as UTF-8 bytes that what()
 * returns.
 */
#include "platform/error/VellumorError.h"

VellumorError::VellumorError(int number, const QString &description)
    : m_number(number), m_description(description), m_what(description.toUtf8())
{
}

void VellumorError::describeAs(const QString &description)
{
    m_description = description;
    // Updated together with the description, so what() reports the new wording.
    m_what = description.toUtf8();
}

QString VellumorError::describe(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const VellumorError *>(&error))
        return ours->description();
    return QString::fromLocal8Bit(error.what());
}
