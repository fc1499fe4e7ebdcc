#include "Translator/PaneLayout.h"

#include <algorithm>

namespace translator {

namespace {

// Left and right margin of a pane's contents; the contents start this far below the pane's top.
constexpr int Margin = 100;
constexpr int ContentTop = 120;
// What the tab strip and margins take off a pane's height, and the gap to the window's right edge.
constexpr int ContentHeightLoss = 800;
constexpr int RightGap = 100;
// The third preview sits below the reference-language box.
constexpr int ThirdPreviewTop = 480;
constexpr int PrevLangsGap = 50;

} // namespace

int PaneLayout::halfWidth(int width)
{
    const int half = width / 2;
    return width % 2 == 0 || half % 2 == 0 ? half : half + 1;
}

PaneLayout::PaneLayout(const Input &input)
{
    const int width = std::max(input.width, MinimumWidth);
    const int paneHeight = input.paneHeight;
    const int contentHeight = std::max(paneHeight - ContentHeightLoss, 0);

    const int widest = std::max(TocMinimumWidth, width - TextMinimumWidth);
    const int narrowest = std::min(std::max(TocMinimumWidth, input.tocTabsWidth), widest);
    const int tocWidth = std::clamp(input.tocWidth, narrowest, widest);
    tocVisible = input.showToC;
    toc = QRect(0, 0, tocWidth, paneHeight);
    tocContent = QRect(Margin, ContentTop, tocWidth - 2 * Margin, contentHeight);
    const int tocTaken = tocVisible ? tocWidth : 0;

    int half = halfWidth(width - tocTaken - RightGap - input.scrollBarWidth);
    sourceVisible = input.showOriginal;
    source = QRect(tocTaken, 0, half, paneHeight);
    sourcePreview = QRect(Margin, ContentTop, half - 2 * Margin, contentHeight);
    thirdPreview = QRect(Margin, ThirdPreviewTop, half - 2 * Margin,
                         std::max(contentHeight - input.prevLangsHeight - PrevLangsGap, 0));
    int sourceTaken = half;
    if (!sourceVisible) {
        sourceTaken = 0;
        half *= 2;
    }
    // The box pairs are sized from both frames, so they are always equally wide.
    sourceFrame = QRect(Margin, ContentTop, half - 2 * Margin, contentHeight);

    target = QRect(tocTaken + sourceTaken, 0, half + input.scrollBarWidth, paneHeight);
    targetFrame = QRect(Margin, ContentTop, target.width() - 2 * Margin - input.scrollBarWidth, contentHeight);
    targetPreview = targetFrame;
    verticalScroll = QRect(targetFrame.right() + 1, targetFrame.top(), input.scrollBarWidth, contentHeight);
    // The horizontal bar is as high as the vertical one is wide.
    horizontalScroll = QRect(targetFrame.left(), targetFrame.bottom() + 1, targetFrame.width(), input.scrollBarWidth);
}

} // namespace translator
