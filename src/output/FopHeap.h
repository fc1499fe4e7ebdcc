#pragma once

#include <QString>
#include <QtGlobal>

// The Java heap FOP renders a formatting-objects file with. FOP holds each
// page sequence (a chapter) whole until it ends, so what it needs grows
// with the file: some 50 to 75 times the file's size, beside what it needs
// anyway. It decodes each picture whole, and holds it twice while it puts
// it into the PDF: the largest picture adds twice its decoded size. The
// heap follows the file and the pictures, as far as the memory there is
// lets it.
namespace FopHeap {

// What FOP needs at least, whatever the file.
constexpr qint64 Floor = 256;

// Megabytes for a file of foBytes whose largest picture takes
// pictureBytes decoded, on a computer whose memory available now is
// availableBytes (-1: unknown): what the file and the picture need, but no
// more than three quarters of that memory, and never less than Floor.
qint64 megabytes(qint64 foBytes, qint64 pictureBytes, qint64 availableBytes);
// The memory the system can give without swapping, as it says now; -1
// when it does not say.
qint64 availableBytes();
// Whether FOP's output says it ran out of heap, in any of the forms Java
// words it.
bool ranOut(const QString &fopOutput);

} // namespace FopHeap
