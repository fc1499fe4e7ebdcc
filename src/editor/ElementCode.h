#pragma once

#include <QString>

// The codes through which the two halves of the topic converter drive each other.
// Odd codes open an element, the even code one above closes it.
namespace ElementCode {

enum : int {
    Topic = 1,
    TopicEnd = 2,
    TopicTitle = 3,
    TopicTitleEnd = 4,
    Paragraph = 5,
    ParagraphEnd = 6,
    Image = 7,
    ImageEnd = 8,
    Link = 9,
    LinkEnd = 10,
    Anchor = 11,
    AnchorEnd = 12,
    Notice = 13,
    NoticeEnd = 14,
    NoticeTitle = 15,
    NoticeTitleEnd = 16,
    Sign = 17,
    SignEnd = 18,
    List = 19,
    ListEnd = 20,
    ListItem = 21,
    ListItemEnd = 22,
    Table = 23,
    TableEnd = 24,
    HeaderRow = 25,
    HeaderRowEnd = 26,
    DataRow = 27,
    DataRowEnd = 28,
    Cell = 29,
    CellEnd = 30,
    NoticeParagraph = 31,
    NoticeParagraphEnd = 32,
    TableCaptionSaving = 33,
    TableCaptionSavingEnd = 34,
    TableColumn = 35,
    TableColumnEnd = 36,
    ImageCaptionShowing = 37,
    ImageCaptionShowingEnd = 38,
    TableCaptionShowing = 39,
    TableCaptionShowingEnd = 40,
    ParagraphHeader = 41,
    ParagraphHeaderEnd = 42,
};

// The topic XML element an opening code creates in the saving direction; empty for
// codes that create none there (1, 3 and the showing-only captions are handled apart).
QString xmlElementName(int code);

} // namespace ElementCode
