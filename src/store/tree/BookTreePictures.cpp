/*
 * Paints every tree picture at run time: draw gives each painter a transparent 16 by 16 pixmap and
 * can add an outline frame. The three lists share the book and page pictures, and where those sit
 * in each list sets the numbers the trees use.
 */
#include "store/tree/BookTreePictures.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace {

const QColor Outline(60, 60, 60);
const QColor Cover(150, 90, 40);
const QColor Blue(90, 140, 230);
const QColor Pink(240, 150, 190);
const QColor Green(40, 160, 60);

// The frame is drawn after the picture so it lies on top; with a one-pixel pen, drawRect(0, 0, 15,
// 15) covers the outermost pixels of the 16 by 16 pixmap.
QIcon draw(const std::function<void(QPainter &)> &paint, bool framed = false)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter);
    if (framed) {
        painter.setPen(Outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, 15, 15);
    }
    return QIcon(pixmap);
}

QIcon closedBook()
{
    return draw([](QPainter &p) {
        p.setPen(Outline);
        p.setBrush(Cover);
        p.drawRect(3, 1, 10, 13);
        p.setPen(Qt::white);
        // A white vertical line inside the cover, running its full height.
        p.drawLine(5, 1, 5, 14);
    });
}

QIcon openBook()
{
    return draw([](QPainter &p) {
        p.setPen(Outline);
        p.setBrush(Qt::white);
        // Two mirrored quadrilaterals that meet at x 7 and 8.
        p.drawPolygon(QPolygon{{1, 3}, {7, 4}, {7, 13}, {1, 12}});
        p.drawPolygon(QPolygon{{14, 3}, {8, 4}, {8, 13}, {14, 12}});
    });
}

QIcon page(const QColor &color, bool framed)
{
    return draw(
        [color](QPainter &p) {
            p.setPen(Outline);
            p.setBrush(color);
            p.drawPolygon(QPolygon{{3, 2}, {10, 2}, {12, 4}, {12, 13}, {3, 13}});
            p.setPen(Qt::white);
            // The loop draws white lines at y 6, 8 and 10.
            for (int y = 6; y <= 11; y += 2)
                p.drawLine(5, y, 10, y);
        },
        framed);
}

QIcon arrow(bool framed)
{
    return draw(
        [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Green);
            // The polygon points right, with its tip at (13, 8).
            p.drawPolygon(QPolygon{{2, 6}, {8, 6}, {8, 3}, {13, 8}, {8, 13}, {8, 10}, {2, 10}});
        },
        framed);
}

QIcon padlock()
{
    return draw([](QPainter &p) {
        p.setPen(QPen(Outline, 2));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree: 180 * 16 is the upper half circle, drawn above
        // the body that starts at y 7.
        p.drawArc(4, 2, 8, 9, 0, 180 * 16);
        p.setPen(Outline);
        p.setBrush(QColor(220, 180, 40));
        p.drawRect(3, 7, 10, 7);
    });
}

QList<QIcon> pages()
{
    // The order is blue, framed blue, pink, framed pink: indices 2 to 5 in mainTree and linkTree,
    // and 3 to 6 in translatorTree.
    return {page(Blue, false), page(Blue, true), page(Pink, false), page(Pink, true)};
}

} // namespace

QList<QIcon> BookTreePictures::mainTree()
{
    return QList<QIcon>{closedBook(), openBook()} + pages() + QList<QIcon>{padlock()};
}

QList<QIcon> BookTreePictures::linkTree()
{
    return QList<QIcon>{closedBook(), openBook()} + pages() + QList<QIcon>{arrow(false), arrow(true)};
}

QList<QIcon> BookTreePictures::translatorTree()
{
    // The closed book appears twice, so the open book is at 2 and the padlock at 7.
    return QList<QIcon>{closedBook(), closedBook(), openBook()} + pages() + QList<QIcon>{padlock()};
}
