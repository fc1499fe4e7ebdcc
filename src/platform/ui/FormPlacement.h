#pragma once

class QWidget;

// Sizes given in twips and the placement of a form over its owner window,
// the two ways the forms' layout depends on measures and positions.
namespace FormPlacement {

// Device-independent pixels of a length in twips (1440 twips an inch, 96 pixels an inch).
int twipsToPixels(int twips);
// The length in twips of a number of device-independent pixels.
int pixelsToTwips(int pixels);
// Moves form over owner: its left edge by leftFraction and its top edge by
// topFraction of the size difference between the two windows, frames
// included; a form at least as wide (high) as the owner sits flush with the
// owner's left (top) edge. Without an owner the form stays where it is.
void placeOver(QWidget &form, const QWidget *owner, double leftFraction, double topFraction);
// Fits a main window to its screen's free area: a window narrower than the
// screen is centred across it; a wider one takes the screen's width and keeps
// its left edge. The same for the height and the top edge.
void fitToScreen(QWidget &window);

} // namespace FormPlacement
