#pragma once

#include <QRect>

namespace translator {

// Where Translator's three panes and their contents go for a window size,
// in twips: the table of contents on the left (as wide as the user made it,
// optional), the source pane (optional) and the target pane sharing the rest. Rectangles
// of pane contents are relative to their pane.
class PaneLayout
{
public:
    // The smallest window; a narrower one is laid out as this wide.
    static constexpr int MinimumWidth = 8000;
    static constexpr int MinimumHeight = 4000;
    // The table of contents' designed width, and the narrowest it is made;
    // the text panes keep at least TextMinimumWidth beside it.
    static constexpr int TocWidth = 3615;
    static constexpr int TocMinimumWidth = 1500;
    static constexpr int TextMinimumWidth = 4000;

    struct Input
    {
        // The window's width, and the height between toolbar and status bar
        // that the panes take.
        int width = 0;
        int paneHeight = 0;
        bool showToC = true;
        bool showOriginal = true;
        // Width of the target pane's vertical scroll bar, height of the
        // reference-language box above the third preview.
        int scrollBarWidth = 0;
        int prevLangsHeight = 0;
        // The width the user gave the table of contents.
        int tocWidth = TocWidth;
        // The width its tab captions need to show whole: it is made no
        // narrower while the text panes keep their least width.
        int tocTabsWidth = 0;
    };

    explicit PaneLayout(const Input &input);

    // Panes; a hidden pane keeps its rectangle but takes no width.
    QRect toc;
    QRect source;
    QRect target;
    bool tocVisible;
    bool sourceVisible;
    // Contents of the table of contents: the two trees and the deleted items.
    QRect tocContent;
    // Contents of the source pane: its frame (as wide as the target's frame
    // even while the pane is hidden) and its preview; the third preview.
    QRect sourceFrame;
    QRect sourcePreview;
    QRect thirdPreview;
    // Contents of the target pane.
    QRect targetFrame;
    QRect targetPreview;
    QRect verticalScroll;
    QRect horizontalScroll;

    // Half the width the text panes share: a half twip goes to the even neighbour.
    static int halfWidth(int width);
};

} // namespace translator
