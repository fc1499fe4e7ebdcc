#pragma once

#include "editor/EditorDialog.h"
#include "ui_frmImage.h"

#include <QSize>

class cImage;

// Picks, imports and previews an image of the language being edited and sets
// its format, scale, caption and output form. Closed by Insert the answer box
// holds true and the image its values; closed any other way the box holds
// false and the image is untouched.
class frmImage : public EditorDialog, private Ui::frmImage
{
    Q_OBJECT

public:
    explicit frmImage(QWidget *owner = nullptr);

    // The caller's values, set in this order, then OKorCancel, before the
    // modal showing; held only while it lasts.
    // The image folder of the current language: the project folder, "img/",
    // the language and "/".
    void ProjectFolder(const QString &folder);
    // Presented when the answer box holds true (edit mode); filled by Insert.
    void Element(cImage &image);

protected:
    void Form_Load() override;

private slots:
    void filImages_Click();
    void cmdImport_Click();
    void cmdInsert_Click();
    void cmdCancel_Click();

private:
    // Edit mode: the image's file selected and previewed, its values shown.
    void showImage();
    // The files of the image folder, none selected.
    void listImages();
    // New image: selects the first entry that is a picture of a known format.
    void selectFirstPicture();
    // Selects the entry named exactly name, which previews it.
    void selectImage(const QString &name);
    // The selected file's name; "" when none is selected.
    QString selectedImage() const;
    void previewWithToolkit(const QString &path);
    void previewWithLibrary(const QString &path);
    void clearPreview();
    // A file to import or insert: false after the message when it is no
    // picture, or one too large.
    bool acceptable(const QString &path, const QSize &size);

    QString m_folder;
    cImage *m_image = nullptr;
    // The previewed picture's own size in pixels; 0 x 0 when none is shown.
    QSize m_pictureSize{0, 0};
    // The selected picture is too large to use: its size from the header.
    QSize m_refusedSize;
};
