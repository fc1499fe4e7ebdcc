#pragma once

#include <QString>

// The page a topic is shown on, in the editor and in the previews: one style
// sheet that shades titles, notice parts, table headers and anchors, and
// paragraphs marked for online or printed output.
namespace mTopicPage {

// "<html><head>" + the style sheet + "</head><body>" + body + "</body></html>",
// body inserted as it is.
QString Page(const QString &anchorColor, const QString &onlineColor, const QString &printColor,
             const QString &body = {});

} // namespace mTopicPage
