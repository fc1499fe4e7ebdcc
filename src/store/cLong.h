#pragma once

#include <QtGlobal>

// A box for one signed 32-bit number that a caller creates and a callee fills.
class cLong
{
public:
    qint32 Value() const { return m_value; }
    void setValue(qint32 value) { m_value = value; }

private:
    qint32 m_value = 0;
};
