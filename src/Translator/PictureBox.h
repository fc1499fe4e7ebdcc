#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

// A picture box of the bilingual view: the image of a picture pair, or the
// lines telling that it is missing. What is drawn into it stays (it keeps its
// own canvas).
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Prints "Image", an empty line, "\" and the file, an empty line and
    // "is missing!": what the box shows while no picture is loaded.
    void PrintMissing(const QString &file);
    QStringList PrintedLines() const { return m_lines; }

    // Loads the picture with Qt's own reader; false, with the box
    // unchanged, when the file cannot be read as a picture.
    bool LoadPicture(const QString &path);
    // Shows picture (drawn at the top left in its own size); a null one
    // leaves the box unchanged.
    bool SetPicture(const QImage &picture);
    bool HasPicture() const { return !m_picture.isNull(); }
    // The picture's size in pixels; empty while there is none.
    QSize PictureSize() const { return m_picture.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
    QImage m_picture;
};
