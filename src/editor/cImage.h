#pragma once

#include <QString>

// The values of one image paragraph as the image dialog and the element
// toolbar pass them.
class cImage
{
public:
    // The picture's size in pixels times the scale.
    int pxHeight() const { return m_pxHeight; }
    void setPxHeight(int height) { m_pxHeight = height; }
    int pxWidth() const { return m_pxWidth; }
    void setPxWidth(int width) { m_pxWidth = width; }
    // The caption.
    QString Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    // "" every output, "online" or "print" only.
    QString OutputForm() const { return m_outputForm; }
    void setOutputForm(const QString &form) { m_outputForm = form; }
    // The scale in percent, as typed.
    QString ImageScale() const { return m_imageScale; }
    void setImageScale(const QString &scale) { m_imageScale = scale; }
    // "BMP", "GIF", "JPG", "PNG", "TIFF", or whatever was typed.
    QString ImageFormat() const { return m_imageFormat; }
    void setImageFormat(const QString &format) { m_imageFormat = format; }
    // Relative to the project folder, as topics store it: "img\<language>\<name>".
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

private:
    int m_pxHeight = 0;
    int m_pxWidth = 0;
    QString m_description;
    QString m_outputForm;
    QString m_imageScale;
    QString m_imageFormat;
    QString m_fileName;
};
