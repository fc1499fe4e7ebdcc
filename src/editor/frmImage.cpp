/*
 * Implements the image dialog. It lists the plain files of the language's image folder, previews
 * the selected one, imports new pictures into that folder and, on Insert, writes the chosen file,
 * format, scale, caption and output form into the caller's image. The list selection drives the
 * rest: filImages_Click sets the format and either previews the picture or records in
 * m_refusedSize why it cannot be used. m_pictureSize carries the previewed picture's own size to
 * the scale check in Insert. ProjectFolder and Element must be set before Form_Load, which selects
 * either the image's own file or the first previewable picture.
 */
#include "editor/frmImage.h"

#include "editor/ImageImport.h"
#include "editor/ImagePreview.h"
#include "editor/ImageProperties.h"
#include "editor/cImage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/UserState.h"
#include "store/mCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalBlocker>

namespace {

// Key under which UserState keeps the folder the import request starts in.
const QString ImportFolderKey = QStringLiteral("import image");

// The preview box: a square of 4500 twips.
int previewSide()
{
    // The twips are turned into pixels by FormPlacement, so the box's pixel side follows that
    // conversion.
    return FormPlacement::twipsToPixels(4500);
}

// Every refusal goes through one exclamation box; callers return right after, leaving the image as
// it was.
void refuse(const QString &message)
{
    dialogs().msgBox(message, Dialogs::Exclamation);
}

} // namespace

frmImage::frmImage(QWidget *owner)
    : EditorDialog(owner)
{
    setupUi(this);
    // A fixed square gives both preview paths the same box to fit pictures into.
    boxPreview->setFixedSize(previewSide(), previewSide());
    // A mouse click makes the row current before it selects it: the
    // selection is what names the picture.
    connect(filImages, &QListWidget::itemSelectionChanged, this, &frmImage::filImages_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImage::cmdImport_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmImage::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImage::cmdCancel_Click);
}

void frmImage::ProjectFolder(const QString &folder)
{
    m_folder = folder;
}

void frmImage::Element(cImage &image)
{
    m_image = &image;
}

void frmImage::Form_Load()
{
    // The rows must exist before anything is selected; the selection made below fires
    // filImages_Click, which draws the preview.
    listImages();
    if (showsGivenValues() && m_image)
        showImage();
    else
        selectFirstPicture();
}

// A new image starts on a picture, previewed, with its format.
void frmImage::selectFirstPicture()
{
    for (int row = 0; row < filImages->count(); ++row) {
        const QString name = filImages->item(row)->text();
        // A file counts only when its format can be previewed and its header yields a valid size.
        // With no such file nothing is selected and the preview stays empty.
        if (ImageProperties::formatOf(name).preview != ImageProperties::Preview::None
            && ImagePreview::pixelSize(m_folder + name).isValid()) {
            filImages->setCurrentRow(row);
            return;
        }
    }
}

void frmImage::showImage()
{
    // The list holds bare file names, so only the last component of the stored name is matched.
    // Empty fields here keep the form's own defaults.
    if (!m_image->FileName().isEmpty())
        selectImage(ImageProperties::lastComponent(m_image->FileName()));
    if (!m_image->ImageFormat().isEmpty())
        cmbFormat->setCurrentText(m_image->ImageFormat());
    if (!m_image->ImageScale().isEmpty())
        txtScale->setText(m_image->ImageScale());
    if (!m_image->Description().isEmpty())
        txtDescription->setText(m_image->Description());
    const QString form = m_image->OutputForm();
    // An empty form means both outputs; any other unknown value leaves the option buttons as
    // designed.
    if (form.isEmpty())
        optBoth->setChecked(true);
    else if (form == QLatin1String("online"))
        optOnline->setChecked(true);
    else if (form == QLatin1String("print"))
        optPrint->setChecked(true);
}

void frmImage::listImages()
{
    // Clearing would emit a selection change; blocked, it does not run filImages_Click on an empty
    // list.
    const QSignalBlocker quiet(filImages);
    filImages->clear();
    // Plain files only: a link could lead out of the image folder.
    filImages->addItems(QDir(m_folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase));
}

void frmImage::selectImage(const QString &name)
{
    for (int row = 0; row < filImages->count(); ++row) {
        if (filImages->item(row)->text() == name) {
            filImages->setCurrentRow(row);
            return;
        }
    }
}

QString frmImage::selectedImage() const
{
    const QListWidgetItem *item = filImages->currentItem();
    // A row can stay current after it is deselected, so it must also be selected to count;
    // otherwise the answer is "".
    return item && item->isSelected() ? item->text() : QString();
}

void frmImage::filImages_Click()
{
    // The refusal is reset first, so each selection is judged afresh. A file whose format cannot
    // be previewed only clears the preview and leaves the format box unchanged.
    m_refusedSize = QSize();
    const QString name = selectedImage();
    const ImageProperties::Format format = ImageProperties::formatOf(name);
    if (format.preview == ImageProperties::Preview::None) {
        clearPreview();
        return;
    }
    cmbFormat->setCurrentText(format.name);
    // Nothing is decoded before the header has told the picture's size.
    const QSize size = ImagePreview::pixelSize(m_folder + name);
    if (ImageProperties::tooLarge(size)) {
        clearPreview();
        // The size is kept so that Insert can refuse with the size in its message.
        m_refusedSize = size;
        return;
    }
    // The format decides the decoder: QImageReader for toolkit formats, ImagePreview's library
    // drawing for the rest.
    if (format.preview == ImageProperties::Preview::Toolkit)
        previewWithToolkit(m_folder + name);
    else
        previewWithLibrary(m_folder + name);
}

void frmImage::clearPreview()
{
    imgPreview->clear();
    imgPreview->show();
    Picture1->hide();
    // With no picture shown, a zero size goes to the scale computation in Insert.
    m_pictureSize = QSize(0, 0);
}

// Decoded at the size it is shown at.
void frmImage::previewWithToolkit(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // setScaledSize makes the reader decode straight at the fitted size. An empty fit, such as
    // from an unreadable header, skips reading and falls through to clearPreview. m_pictureSize
    // keeps the full size, not the shown one.
    const QSize shown = ImageProperties::fitInBox(size, previewSide());
    reader.setScaledSize(shown);
    const QImage picture = shown.isEmpty() ? QImage() : reader.read();
    if (picture.isNull()) {
        clearPreview();
        return;
    }
    Picture1->hide();
    imgPreview->resize(shown);
    imgPreview->setPixmap(QPixmap::fromImage(picture));
    imgPreview->show();
    m_pictureSize = size;
}

void frmImage::previewWithLibrary(const QString &path)
{
    imgPreview->hide();
    // A transparent square of the full preview side. drawWithLibrary paints into it and answers
    // the picture's own size.
    QPixmap box(previewSide(), previewSide());
    box.fill(Qt::transparent);
    m_pictureSize = ImagePreview::drawWithLibrary(path, box);
    // A pixmap, so the picture survives every repaint.
    Picture1->setPixmap(box);
    Picture1->resize(box.size());
    Picture1->show();
}

void frmImage::cmdImport_Click()
{
    Dialogs::FileRequest request;
    // Pairs of description and patterns, each part separated by "|".
    request.filter = QStringLiteral("Image files (*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff)|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff"
                                    "|All files (*.*)|*.*");
    // The language's image folder lies two steps below the project's folder.
    request.folder = UserState::startFolder(ImportFolderKey, QDir::cleanPath(m_folder + QStringLiteral("/../..")));
    const QString chosen = dialogs().openFile(request);
    if (chosen.isEmpty())
        return;
    // The folder is remembered only once a file was chosen; a cancelled request keeps the old one.
    UserState::rememberFolder(ImportFolderKey, chosen);
    // Nothing is decoded before the header has told the picture's size.
    const auto picture = [this](const QString &path) { return acceptable(path, ImagePreview::pixelSize(path)); };
    // acceptable shows its own message before answering false, so Refused ends silently, as does
    // Failed.
    switch (ImageImport::copyInto(chosen, m_folder, picture)) {
    case ImageImport::Result::Missing:
        refuse(MessageText::fileDoesNotExist(chosen));
        return;
    case ImageImport::Result::Exists:
        refuse(QStringLiteral("File with same name already exists in image folder!"));
        return;
    case ImageImport::Result::Failed:
    case ImageImport::Result::Refused:
        return;
    case ImageImport::Result::Copied:
        // Relisting clears the selection with signals blocked; selecting the copied file by name
        // then previews it.
        listImages();
        selectImage(QFileInfo(chosen).fileName());
        return;
    }
}

void frmImage::cmdInsert_Click()
{
    // The checks run in order: format, selection, refused size, then scale. The first failing
    // check shows its message and the image keeps its values.
    if (cmbFormat->currentText().isEmpty()) {
        refuse(QStringLiteral("Image format is missing! Image may be not inserted!"));
        return;
    }
    const QString name = selectedImage();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Image file must be selected!"));
        return;
    }
    if (m_refusedSize.isValid()) {
        refuse(ImageProperties::tooLargeMessage(m_refusedSize));
        return;
    }
    // The scale is worked out from the previewed picture's own size; an empty answer means the
    // result is too large.
    const auto scaled = ImageProperties::scale(txtScale->text(), m_pictureSize.width(), m_pictureSize.height());
    if (!scaled) {
        refuse(QStringLiteral("Image scale is too large! Image may be not inserted!"));
        return;
    }
    // The stored name is built from the current language and the bare list name; showImage strips
    // it back with lastComponent.
    m_image->setFileName(ImageProperties::storedFileName(mCommon::CurrentLanguage, name));
    m_image->setImageFormat(cmbFormat->currentText());
    m_image->setDescription(txtDescription->text());
    m_image->setImageScale(scaled->scale);
    m_image->setPxWidth(scaled->width);
    m_image->setPxHeight(scaled->height);
    // "online", "print", or empty for both, the same three values showImage reads.
    m_image->setOutputForm(optOnline->isChecked() ? QStringLiteral("online")
                           : optPrint->isChecked() ? QStringLiteral("print")
                                                   : QString());
    // The only path that writes into the image.
    confirm();
}

bool frmImage::acceptable(const QString &path, const QSize &size)
{
    // An invalid size means the header could not be read as a picture.
    if (!size.isValid()) {
        refuse(QStringLiteral("File \"%1\" is not an image!").arg(QFileInfo(path).fileName()));
        return false;
    }
    if (ImageProperties::tooLarge(size)) {
        refuse(ImageProperties::tooLargeMessage(size));
        return false;
    }
    return true;
}

void frmImage::cmdCancel_Click()
{
    // Leaves the image untouched.
    reject();
}
