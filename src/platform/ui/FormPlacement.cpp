#include "platform/ui/FormPlacement.h"

#include <QWidget>

namespace {

constexpr int TwipsPerPixel = 15;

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

} // namespace FormPlacement
