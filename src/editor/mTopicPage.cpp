/*
 * Builds the HTML page a topic is shown on, around a fixed style sheet with three colour slots
 * that the caller fills.
 */
#include "editor/mTopicPage.h"

namespace mTopicPage {

QString Page(const QString &anchorColor, const QString &onlineColor, const QString &printColor, const QString &body)
{
    // The three colours go into the CSS as given, so each has to be a CSS colour value such as
    // "#FFFF00" or "yellow". body is inserted without escaping.
    return QStringLiteral("<html><head>")
           + QStringLiteral("<style type=\"text/css\">h1 {background-color: #ADD0FC}")
           + QStringLiteral("h4 {background-color: #ADD0FC} dd {background-color: #ADD0FC} ")
           + QStringLiteral("u {display: block; font-weight: bold} ")
           + QStringLiteral(".header {background-color: #ADD0FC; font-weight: bold} ")
           + QStringLiteral(".anchor {background-color: ") + anchorColor
           + QStringLiteral("} .dottedBorder {border-style: dotted; border-width: 1px} ")
           + QStringLiteral(".online {background-color: ") + onlineColor
           + QStringLiteral("} .print {background-color: ") + printColor
           + QStringLiteral("} </style>")
           + QStringLiteral("</head><body>") + body + QStringLiteral("</body></html>");
}

} // namespace mTopicPage
