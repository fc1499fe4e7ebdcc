#pragma once

// The answer of a modal dialog: True after OK or Insert, False after Cancel.
class cOKorCancel
{
public:
    bool Change() const { return m_change; }
    void setChange(bool change) { m_change = change; }

private:
    bool m_change = false;
};
