#pragma once

#include <QString>

// A box for one string that a caller creates and a callee fills.
// Translator names its property Value.
class cString
{
public:
    QString TextString() const { return m_text; }
    void setTextString(const QString &text) { m_text = text; }
    QString Value() const { return m_text; }
    void setValue(const QString &text) { m_text = text; }

private:
    QString m_text;
};
