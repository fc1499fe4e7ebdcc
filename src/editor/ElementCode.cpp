/*
 * Maps the converter's opening element codes to the topic XML element names that are written when
 * saving.
 */
#include "editor/ElementCode.h"

namespace ElementCode {

QString xmlElementName(int code)
{
    // Several codes share a name: both paragraph kinds give "p", and the notice title, the saved
    // table caption and the paragraph header all give "title".
    switch (code) {
    case Paragraph:
    case NoticeParagraph:
        return QStringLiteral("p");
    case Image:
        return QStringLiteral("image");
    case Link:
        return QStringLiteral("link");
    case Anchor:
        return QStringLiteral("anchor");
    case Notice:
        return QStringLiteral("notice");
    case NoticeTitle:
    case TableCaptionSaving:
    case ParagraphHeader:
        return QStringLiteral("title");
    case Sign:
        return QStringLiteral("sign");
    case List:
        return QStringLiteral("list");
    case ListItem:
        return QStringLiteral("item");
    case Table:
        return QStringLiteral("table");
    case HeaderRow:
        return QStringLiteral("header");
    case DataRow:
        return QStringLiteral("row");
    case Cell:
        return QStringLiteral("cell");
    case TableColumn:
        return QStringLiteral("col");
    // Every even closing code ends here, as do Topic, TopicTitle, the showing-only captions and
    // any unknown number, and each of them yields an empty string.
    default:
        return QString();
    }
}

} // namespace ElementCode
