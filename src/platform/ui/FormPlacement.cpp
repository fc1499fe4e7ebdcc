#include "platform/ui/FormPlacement.h"

#include <QScreen>
#include <QWidget>

namespace {

constexpr int TwipsPerPixel = 15;

// One dimension of fitToScreen: the new start and length of the window.
std::pair<int, int> fit(int start, int length, int screenStart, int screenLength)
{
    if (length < screenLength)
        return {screenStart + (screenLength - length) / 2, length};
    return {start, screenLength};
}

// The offset of one edge: a fraction of what the owner has more, never less than none.
int offset(int ownerLength, int formLength, double fraction)
{
    return formLength >= ownerLength ? 0 : qRound(fraction * (ownerLength - formLength));
}

} // namespace

namespace FormPlacement {

int twipsToPixels(int twips)
{
    return qRound(double(twips) / TwipsPerPixel);
}

int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

void placeOver(QWidget &form, const QWidget *owner, double leftFraction, double topFraction)
{
    if (!owner)
        return;
    const QRect outer = owner->frameGeometry();
    const QSize size = form.frameGeometry().size();
    form.move(outer.left() + offset(outer.width(), size.width(), leftFraction),
              outer.top() + offset(outer.height(), size.height(), topFraction));
}

void fitToScreen(QWidget &window)
{
    const QRect screen = window.screen()->availableGeometry();
    const QRect outer = window.frameGeometry();
    const QSize frame = outer.size() - window.size();
    const auto [left, width] = fit(outer.left(), outer.width(), screen.left(), screen.width());
    const auto [top, height] = fit(outer.top(), outer.height(), screen.top(), screen.height());
    window.resize(width - frame.width(), height - frame.height());
    window.move(left, top);
}

} // namespace FormPlacement
