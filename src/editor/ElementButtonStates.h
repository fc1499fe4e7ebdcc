#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What the selection analysis decides for the element toolbar, the element
// label and the table toolbar. A value of -1 leaves the button as it is.
struct ElementButtonStates
{
    // In the order the analysis passes them.
    enum Button {
        TopicTitle,
        Paragraph,
        Note,
        Sign,
        BulletedList,
        OrderedList,
        Link,
        Anchor,
        Image,
        PrintedOutput,
        OnlineOutput,
        Table,
        ParaHeader,
        ButtonCount
    };
    static constexpr int AlignButtonCount = 7;

    // The element toolbar's button keys, in the order of Button.
    static QStringList keys();
    // The keys of the buttons that show a pressed state.
    static QStringList stateKeys();

    // 1 enabled, 0 disabled, -1 unchanged.
    std::array<int, ButtonCount> enabled;
    // 1 pressed, 0 not pressed, -1 unchanged.
    std::array<int, ButtonCount> pressed;
    QString caption;
    // Table toolbar by position from 0 (Align Left ... Delete Column).
    std::array<int, AlignButtonCount> alignEnabled;
    // The alignment pressed, 0 to 2; -1 none is set.
    int alignPressed = -1;

    ElementButtonStates()
    {
        enabled.fill(-1);
        pressed.fill(-1);
        alignEnabled.fill(-1);
    }

    // Every button off and not pressed: no caret to act at.
    static ElementButtonStates allOff()
    {
        ElementButtonStates states;
        states.enabled.fill(0);
        states.pressed.fill(0);
        states.alignEnabled.fill(0);
        return states;
    }
};
