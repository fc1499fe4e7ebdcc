#include "editor/ElementButtonStates.h"

QStringList ElementButtonStates::keys()
{
    return {QStringLiteral("Topic Title"),   QStringLiteral("Paragraph"),     QStringLiteral("Note"),
            QStringLiteral("Sign"),          QStringLiteral("Bulleted List"), QStringLiteral("Ordered List"),
            QStringLiteral("Link"),          QStringLiteral("Anchor"),        QStringLiteral("Image"),
            QStringLiteral("Printed Output"), QStringLiteral("Online Output"), QStringLiteral("Table"),
            QStringLiteral("ParaHeader")};
}
