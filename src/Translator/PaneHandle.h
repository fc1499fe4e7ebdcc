#pragma once

#include <QWidget>

namespace translator {

// The strip on the right edge of the table of contents: dragged with the
// mouse, it gives the table of contents another width.
class PaneHandle : public QWidget
{
    Q_OBJECT
public:
    explicit PaneHandle(QWidget *parent);

signals:
    // The pointer's place across the parent, in pixels, while dragging.
    void Dragged(int x);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace translator
