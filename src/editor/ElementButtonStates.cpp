/*
 * Supplies the element toolbar's button keys in the order of the Button enum, and the smaller list
 * of keys whose pressed state the selection analysis sets.
 */
#include "editor/ElementButtonStates.h"

QStringList ElementButtonStates::keys()
{
    return {QStringLiteral("Topic Title"),   QStringLiteral("Paragraph"),     QStringLiteral("Note"),
            QStringLiteral("Sign"),          QStringLiteral("Bulleted List"), QStringLiteral("Ordered List"),
            QStringLiteral("Link"),          QStringLiteral("Anchor"),        QStringLiteral("Image"),
            QStringLiteral("Printed Output"), QStringLiteral("Online Output"), QStringLiteral("Table"),
            QStringLiteral("ParaHeader")};
}

// The analysis never presses Link, Anchor, Image or Table.
QStringList ElementButtonStates::stateKeys()
{
    QStringList states = keys();
    // Each key is found by its enum position, so keys() must keep the enum's order for the right
    // four names to be dropped.
    for (const Button action : {Link, Anchor, Image, Table})
        states.removeAll(keys().at(action));
    return states;
}
