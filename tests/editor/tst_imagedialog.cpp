/*
 * Tests the image dialog frmImage by its named child controls. ImageRun hands a cImage and a
 * cOKorCancel to a fresh form, registers a script that acts on the form while it is modal, and
 * shows it through the dialog seam. Afterwards each test reads back the image fields, the Change
 * flag of the answer and the messages ScopedScriptedDialogs recorded. initTestCase builds one
 * shared folder, Book/img/en, holding pictures of known sizes, files that are no pictures, a
 * hidden file, a subfolder and a link, plus an outside folder used as the import source. Tests
 * that add files work in separate folders made by folderWith, so the shared listing stays fixed.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "editor/cImage.h"
#include "editor/frmImage.h"
#include "platform/ui/UserState.h"
#include "store/cOKorCancel.h"
#include "store/mCommon.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Looks a control up by object name; qFatal ends the whole run if it is missing, so a renamed
// control stops the tests at once instead of leading to a null dereference.
template<class Control>
Control *control(QDialog &form, const QString &name)
{
    auto *found = form.findChild<Control *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Texts of the file list in row order, so tests can check the order the dialog shows.
QStringList entries(QDialog &form)
{
    QStringList names;
    auto *list = control<QListWidget>(form, u"filImages"_s);
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// The first selected entry's text, or an empty string when nothing is selected.
QString selected(QDialog &form)
{
    const QList<QListWidgetItem *> items = control<QListWidget>(form, u"filImages"_s)->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// A failing QVERIFY here returns only from this helper; QtTest still records the failure for the
// running test.
void select(QDialog &form, const QString &name)
{
    auto *list = control<QListWidget>(form, u"filImages"_s);
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // As a user picks it: a mouse click on the entry.
    list->scrollToItem(found.first());
    // The list is scrolled first so the item's rectangle lies inside the viewport and the click at
    // its centre lands on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // Confirms that the click really made the entry current.
    QCOMPARE(list->currentItem(), found.first());
}

// Works for push buttons and radio buttons alike through QAbstractButton; click() runs the
// button's handlers before returning.
void click(QDialog &form, const QString &button)
{
    control<QAbstractButton>(form, button)->click();
}

// The dialog's caller: its objects, shown through the dialog seam.
struct ImageRun
{
    // The element the form edits; tests read its values back after the dialog closes.
    cImage image;
    // Holds the Change flag the form sets on Insert and clears on Cancel or close.
    cOKorCancel answer;
    // Records shown dialogs and messages and runs the script on the form.
    ScopedScriptedDialogs dialogs;

    // A new form is made for each call and gets folder, element and answer before it is shown. The
    // script is registered before showModal, which does not return until the script has closed the
    // form. The call is written as ::dialogs() because the member named dialogs hides the free
    // function.
    void show(const QString &folder, const std::function<void(QDialog &)> &script)
    {
        frmImage form;
        form.ProjectFolder(folder);
        form.Element(image);
        form.OKorCancel(answer);
        dialogs.onForm(script);
        ::dialogs().showModal(form);
    }
};

} // namespace

// The image dialog through its controls and the dialog seam.
class tst_imagedialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The shared image folder, ending in a slash so file names can be appended directly.
    QString m_images;
    // Import source outside the project; it also holds its own photo.jpg with different content.
    QString m_outside;

    // Solid fill with one differently coloured top-left pixel, so selectingPreviews can tell which
    // part of the picture ends up at a corner of the preview box.
    static QImage picture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 90));
        image.setPixel(0, 0, qRgb(1, 2, 3));
        return image;
    }

    // A new language image folder below the temporary folder, holding
    // copies of the named files of the main one.
    QString folderWith(const QString &project, const QStringList &files)
    {
        // The folder is project/img/en below the temporary folder; an empty string on any failure
        // lets callers check the result with isEmpty.
        const QString images = m_dir.filePath(project + u"/img/en/"_s);
        if (!QDir().mkpath(images))
            return {};
        for (const QString &file : files) {
            if (!QFile::copy(m_images + file, images + file))
                return {};
        }
        return images;
    }

private slots:
    // Removing the UserState file stops an import folder remembered from an earlier run from
    // changing where the import dialog starts.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No folder the import dialog remembers from another run.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(UserState::filePath());
        Dialogs::setProgramTitle(u"Author"_s);
        mCommon::CurrentLanguage = u"en"_s;
        m_images = m_dir.filePath(u"Book/img/en/"_s);
        m_outside = m_dir.filePath(u"outside/"_s);
        QVERIFY(QDir().mkpath(m_images) && QDir().mkpath(m_outside));
        QVERIFY(picture(640, 480).save(m_images + u"photo.jpg"_s));
        QVERIFY(picture(30, 20).save(m_images + u"small.jpg"_s));
        // An upper-case extension with the format named outright; the listing and format tests use
        // it as a case that differs from the others.
        QVERIFY(picture(600, 900).save(m_images + u"Tall.JPEG"_s, "JPEG"));
        QVERIFY(picture(50, 50).save(m_images + u"square.bmp"_s));
        QVERIFY(picture(800, 600).save(m_images + u"wide.png"_s));
        QVERIFY(TestSupport::writeAll(m_images + u"notes.txt"_s, "not a picture"));
        QVERIFY(TestSupport::writeAll(m_images + u"broken.jpg"_s, "not a picture either"));
        QVERIFY(TestSupport::writeAll(m_images + u".hidden.png"_s, "hidden"));
        QVERIFY(QDir(m_images).mkdir(u"folder"_s));
        // The link points to an outside file and is made before that file exists; the listing must
        // leave it out either way.
        QVERIFY(QFile::link(m_outside + u"new.png"_s, m_images + u"link.png"_s));
        QVERIFY(picture(12, 10).save(m_outside + u"new.png"_s));
        QVERIFY(TestSupport::writeAll(m_outside + u"photo.jpg"_s, "another photo"));
        QVERIFY(TestSupport::writeAll(m_outside + u"readme.png"_s, "no picture"));
        // These two header fixtures feed the import size refusals; their pixel sizes are the ones
        // quoted in the messages below.
        QVERIFY(QFile::copy(TestSupport::fixture(u"editor/huge_header.png"_s), m_outside + u"huge.png"_s));
        QVERIFY(QFile::copy(TestSupport::fixture(u"editor/over_limit_header.png"_s), m_outside + u"over.png"_s));
    }

    // Clears the global language set in initTestCase so it does not outlive this test object.
    void cleanupTestCase() { mCommon::CurrentLanguage.clear(); }

    // Plain files only, by name in any case: no hidden file, folder or link.
    void listsThePlainFiles()
    {
        // The expected order ignores case, which puts Tall.JPEG between square.bmp and wide.png;
        // .hidden.png, the subfolder and link.png are absent. Cancel leaves Change false.
        ImageRun run;
        run.show(m_images, [&](QDialog &form) {
            QCOMPARE(entries(form), (QStringList{u"broken.jpg"_s, u"notes.txt"_s, u"photo.jpg"_s, u"small.jpg"_s,
                                                 u"square.bmp"_s, u"Tall.JPEG"_s, u"wide.png"_s}));
            click(form, u"cmdCancel"_s);
        });
        QVERIFY(!run.answer.Change());
    }

    // A new image starts on the folder's first picture, previewed, with its
    // format; the other values are the defaults.
    void newImageStartsOnTheFirstPicture_data()
    {
        // library tells whether the picture goes to the Picture1 label (PNG) rather than to the
        // imgPreview label, which then stays empty.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("library");
        QTest::newRow("files that are no pictures passed")
            << QStringList{u"broken.jpg"_s, u"notes.txt"_s, u"photo.jpg"_s, u"wide.png"_s} << u"photo.jpg"_s << u"JPG"_s << false;
        QTest::newRow("a PNG") << QStringList{u"wide.png"_s} << u"wide.png"_s << u"PNG"_s << true;
    }
    void newImageStartsOnTheFirstPicture()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, first);
        QFETCH(QString, format);
        QFETCH(bool, library);
        // Each data row gets its own project folder, named after the row's tag, so the rows do not
        // share files.
        const QString images = folderWith(u"First/"_s + QString::fromLatin1(QTest::currentDataTag()), files);
        QVERIFY(!images.isEmpty());
        ImageRun run;
        run.show(images, [&](QDialog &form) {
            QCOMPARE(form.windowTitle(), u"Image Properties"_s);
            QCOMPARE(selected(form), first);
            QCOMPARE(control<QComboBox>(form, u"cmbFormat"_s)->currentText(), format);
            QCOMPARE(control<QLabel>(form, u"Picture1"_s)->isVisible(), library);
            QCOMPARE(control<QLabel>(form, u"imgPreview"_s)->pixmap().isNull(), library);
            QCOMPARE(control<QLineEdit>(form, u"txtScale"_s)->text(), u"100"_s);
            QCOMPARE(control<QLineEdit>(form, u"txtDescription"_s)->text(), u"image description"_s);
            QVERIFY(control<QRadioButton>(form, u"optBoth"_s)->isChecked());
            click(form, u"cmdInsert"_s);
        });
        QCOMPARE(run.dialogs.messages(), QStringList());
        QVERIFY(run.answer.Change());
        QCOMPARE(run.image.FileName(), u"img\\en\\"_s + first);
        QCOMPARE(run.image.ImageFormat(), format);
    }

    // A folder without a picture: nothing is selected, so Insert is refused.
    void newImageInAFolderWithoutPictures()
    {
        // notes.txt is listed but is no picture, so nothing starts selected; Insert then brings up
        // an Exclamation message and the form stays open until Cancel.
        const QString images = folderWith(u"NoPictures"_s, {u"notes.txt"_s});
        QVERIFY(!images.isEmpty());
        ImageRun run;
        run.show(images, [&](QDialog &form) {
            QCOMPARE(entries(form), QStringList{u"notes.txt"_s});
            QCOMPARE(selected(form), QString());
            click(form, u"cmdInsert"_s);
            QVERIFY(form.isVisible());
            click(form, u"cmdCancel"_s);
        });
        QCOMPARE(run.dialogs.messages(), QStringList{u"Image file must be selected!"_s});
        QCOMPARE(run.dialogs.shown().last().style, int(Dialogs::Exclamation));
        QVERIFY(!run.answer.Change());
        QCOMPARE(run.image.FileName(), QString());
    }

    // shown is the preview label's size and stored the pixel size written to the image. Pictures
    // are fitted into 300 on the longer side keeping their aspect, so 30x20 becomes 300x200 (times
    // 10) and 600x900 becomes 200x300 (times one third). The PNG box stays 300x300 whatever the
    // picture's aspect.
    void selectingPreviews_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("library");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("small JPEG enlarged") << u"small.jpg"_s << u"JPG"_s << false << QSize(300, 200) << QSize(30, 20);
        QTest::newRow("tall JPEG") << u"Tall.JPEG"_s << u"JPG"_s << false << QSize(200, 300) << QSize(600, 900);
        QTest::newRow("square BMP") << u"square.bmp"_s << u"BMP"_s << false << QSize(300, 300) << QSize(50, 50);
        QTest::newRow("PNG through the library") << u"wide.png"_s << u"PNG"_s << true << QSize(300, 300) << QSize(800, 600);
        QTest::newRow("unreadable JPEG") << u"broken.jpg"_s << u"JPG"_s << false << QSize() << QSize(0, 0);
        // notes.txt has no known format, so the combo box keeps the GIF set just before.
        QTest::newRow("no format keeps the box") << u"notes.txt"_s << u"GIF"_s << false << QSize() << QSize(0, 0);
    }
    void selectingPreviews()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(bool, library);
        QFETCH(QSize, shown);
        QFETCH(QSize, stored);
        ImageRun run;
        run.show(m_images, [&](QDialog &form) {
            auto *preview = control<QLabel>(form, u"imgPreview"_s);
            auto *box = control<QLabel>(form, u"Picture1"_s);
            // A picture shown before must not leave its size behind.
            select(form, u"photo.jpg"_s);
            control<QComboBox>(form, u"cmbFormat"_s)->setCurrentText(u"GIF"_s);
            select(form, name);
            QCOMPARE(control<QComboBox>(form, u"cmbFormat"_s)->currentText(), format);
            QCOMPARE(box->isVisible(), library);
            QCOMPARE(preview->isVisible(), !library);
            if (library) {
                // The marker pixel at (0,0) and the fill colour at (299,299) show that the PNG's
                // top-left corner is at the box's top-left and that the picture reaches the box's
                // far corner.
                QCOMPARE(box->size(), shown);
                form.repaint();
                QCOMPARE(box->pixmap().toImage().pixel(0, 0), qRgb(1, 2, 3));
                QCOMPARE(box->pixmap().toImage().pixel(299, 299), qRgb(200, 40, 90));
            } else if (shown.isValid()) {
                QCOMPARE(preview->size(), shown);
                // Decoded at the size it is shown at.
                QCOMPARE(preview->pixmap().size(), shown);
            } else {
                QVERIFY(preview->pixmap().isNull());
            }
            click(form, u"cmdInsert"_s);
        });
        QVERIFY(run.answer.Change());
        QCOMPARE(run.image.FileName(), u"img\\en\\"_s + name);
        // The stored size is the file's own size, not the size of the preview; unreadable files
        // store 0x0.
        QCOMPARE(QSize(run.image.pxWidth(), run.image.pxHeight()), stored);
    }

    // A scale of 100 keeps 640x480 and 50 or "50%" halves it to 320x240. "-20" is stored as 100
    // with the full size, and "abc" is stored as typed with size 0x0. optBoth writes an empty
    // output form, while optPrint and optOnline write "print" and "online".
    void insertWritesTheValues_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("outputForm");
        QTest::addColumn<QSize>("size");
        QTest::newRow("own size, every output") << u"JPG"_s << u"100"_s << u"optBoth"_s << QString() << QSize(640, 480);
        QTest::newRow("half, print") << u"JPG"_s << u"50"_s << u"optPrint"_s << u"print"_s << QSize(320, 240);
        QTest::newRow("percent sign, online") << u"JPG"_s << u"50%"_s << u"optOnline"_s << u"online"_s << QSize(320, 240);
        QTest::newRow("negative scale") << u"JPG"_s << u"-20"_s << u"optBoth"_s << QString() << QSize(640, 480);
        QTest::newRow("not a number") << u"JPG"_s << u"abc"_s << u"optBoth"_s << QString() << QSize(0, 0);
        QTest::newRow("format typed in lower case") << u"jpeg"_s << u"100"_s << u"optBoth"_s << QString() << QSize(640, 480);
    }
    void insertWritesTheValues()
    {
        QFETCH(QString, format);
        QFETCH(QString, scale);
        QFETCH(QString, option);
        QFETCH(QString, outputForm);
        QFETCH(QSize, size);
        ImageRun run;
        run.show(m_images, [&](QDialog &form) {
            select(form, u"photo.jpg"_s);
            control<QComboBox>(form, u"cmbFormat"_s)->setCurrentText(format);
            control<QLineEdit>(form, u"txtScale"_s)->setText(scale);
            // The ampersand and angle brackets must come back unchanged in Description.
            control<QLineEdit>(form, u"txtDescription"_s)->setText(u"Budget & <chart>"_s);
            click(form, option);
            click(form, u"cmdInsert"_s);
        });
        QVERIFY(run.answer.Change());
        QCOMPARE(run.dialogs.messages(), QStringList());
        QCOMPARE(run.image.FileName(), u"img\\en\\photo.jpg"_s);
        QCOMPARE(run.image.ImageFormat(), format);
        // The format is kept as typed, lower case included; only the negative scale is replaced,
        // by "100".
        QCOMPARE(run.image.ImageScale(), scale == u"-20"_s ? u"100"_s : scale);
        QCOMPARE(run.image.Description(), u"Budget & <chart>"_s);
        QCOMPARE(run.image.OutputForm(), outputForm);
        QCOMPARE(QSize(run.image.pxWidth(), run.image.pxHeight()), size);
    }

    void insertRefusals_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("message");
        QTest::newRow("no format") << QString() << u"100"_s << u"Image format is missing! Image may be not inserted!"_s;
        QTest::newRow("scale too large") << u"JPG"_s << u"40000"_s << u"Image scale is too large! Image may be not inserted!"_s;
    }
    // An empty format or a scale of 40000 is refused with one message while the form stays open.
    // Closing the window then counts as Cancel, and the image keeps its earlier description and
    // empty file name.
    void insertRefusals()
    {
        QFETCH(QString, format);
        QFETCH(QString, scale);
        QFETCH(QString, message);
        ImageRun run;
        run.image.setDescription(u"kept"_s);
        run.show(m_images, [&](QDialog &form) {
            select(form, u"photo.jpg"_s);
            control<QComboBox>(form, u"cmbFormat"_s)->setCurrentText(format);
            control<QLineEdit>(form, u"txtScale"_s)->setText(scale);
            click(form, u"cmdInsert"_s);
            QVERIFY(form.isVisible());
            // The frame closes it: Cancel, even after a refused Insert.
            form.close();
        });
        QCOMPARE(run.dialogs.messages(), QStringList{message});
        QVERIFY(!run.answer.Change());
        QCOMPARE(run.image.Description(), u"kept"_s);
        QCOMPARE(run.image.FileName(), QString());
    }

    void editModePresentsTheImage_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("outputForm");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("option");
        QTest::newRow("stored name, online") << u"img\\en\\photo.jpg"_s << u"online"_s << u"photo.jpg"_s << u"optOnline"_s;
        QTest::newRow("page URL, print") << u"file:///x/Book/img/en/photo.jpg"_s << u"print"_s << u"photo.jpg"_s << u"optPrint"_s;
        QTest::newRow("every output") << u"img\\en\\wide.png"_s << QString() << u"wide.png"_s << u"optBoth"_s;
        QTest::newRow("unknown output form") << u"img\\en\\photo.jpg"_s << u"web"_s << u"photo.jpg"_s << u"optBoth"_s;
        QTest::newRow("case counts") << u"img\\en\\PHOTO.JPG"_s << u"print"_s << QString() << u"optPrint"_s;
        QTest::newRow("vanished file") << u"img\\en\\gone.jpg"_s << QString() << QString() << u"optBoth"_s;
    }
    void editModePresentsTheImage()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, outputForm);
        QFETCH(QString, selected);
        QFETCH(QString, option);
        ImageRun run;
        run.image.setFileName(fileName);
        run.image.setImageFormat(u"TIFF"_s);
        run.image.setImageScale(u"25"_s);
        run.image.setDescription(u"Old caption"_s);
        run.image.setOutputForm(outputForm);
        // Change is set before showing, as the edit-mode tests start; a refused Insert must turn
        // it back off.
        run.answer.setChange(true);
        run.show(m_images, [&](QDialog &form) {
            QCOMPARE(::selected(form), selected);
            // The given values override what the preview detected.
            QCOMPARE(control<QComboBox>(form, u"cmbFormat"_s)->currentText(), u"TIFF"_s);
            QCOMPARE(control<QLineEdit>(form, u"txtScale"_s)->text(), u"25"_s);
            QCOMPARE(control<QLineEdit>(form, u"txtDescription"_s)->text(), u"Old caption"_s);
            QVERIFY(control<QRadioButton>(form, option)->isChecked());
            QCOMPARE(control<QLabel>(form, u"Picture1"_s)->isVisible(), selected == u"wide.png"_s);
            click(form, u"cmdInsert"_s);
            // When nothing is selected Insert is refused and the form stays open, so Cancel has to
            // close it for showModal to return.
            if (form.isVisible())
                click(form, u"cmdCancel"_s);
        });
        // Without a selection only the refusal message appears, Change is false and the given file
        // name is left as it was.
        if (selected.isEmpty()) {
            QCOMPARE(run.dialogs.messages(), QStringList{u"Image file must be selected!"_s});
            QVERIFY(!run.answer.Change());
            QCOMPARE(run.image.FileName(), fileName);
            return;
        }
        QVERIFY(run.answer.Change());
        QCOMPARE(run.image.FileName(), u"img\\en\\"_s + selected);
        // The scale of 25 given up front is applied to the file's own size: 640x480 / 4 = 160x120,
        // and for wide.png 800x600 / 4 = 200x150.
        const QSize own = selected == u"wide.png"_s ? QSize(800, 600) : QSize(640, 480);
        QCOMPARE(QSize(run.image.pxWidth(), run.image.pxHeight()), own / 4);
    }

    // Closing the window in edit mode turns Change off and leaves the stored scale and pixel size
    // as given.
    void frameCloseInEditModeIsCancel()
    {
        ImageRun run;
        run.image.setFileName(u"img\\en\\photo.jpg"_s);
        run.image.setImageScale(u"50"_s);
        run.image.setPxWidth(320);
        run.image.setPxHeight(240);
        run.answer.setChange(true);
        run.show(m_images, [&](QDialog &form) {
            QCOMPARE(selected(form), u"photo.jpg"_s);
            form.close();
        });
        QVERIFY(!run.answer.Change());
        QCOMPARE(QSize(run.image.pxWidth(), run.image.pxHeight()), QSize(320, 240));
        QCOMPARE(run.image.ImageScale(), u"50"_s);
    }

    // chooseOpenFile scripts the answer of the next open-file dialog. The imported new.png is
    // copied into the folder, listed first, selected and previewed as a PNG, and Insert stores its
    // 12x10 size.
    void importCopiesAndSelects()
    {
        const QString images = folderWith(u"Import"_s, {u"photo.jpg"_s});
        QVERIFY(!images.isEmpty());
        ImageRun run;
        run.show(images, [&](QDialog &form) {
            run.dialogs.chooseOpenFile(m_outside + u"new.png"_s);
            click(form, u"cmdImport"_s);
            QCOMPARE(entries(form), (QStringList{u"new.png"_s, u"photo.jpg"_s}));
            QCOMPARE(selected(form), u"new.png"_s);
            QCOMPARE(control<QComboBox>(form, u"cmbFormat"_s)->currentText(), u"PNG"_s);
            QVERIFY(control<QLabel>(form, u"Picture1"_s)->isVisible());
            click(form, u"cmdInsert"_s);
        });
        // The second recorded dialog is the open-file dialog; it starts in the project folder,
        // Import, two levels above img/en.
        QCOMPARE(run.dialogs.shown().at(1).kind, ScriptedDialogs::Kind::OpenFile);
        // The first import starts in the project's folder and lists images.
        QCOMPARE(run.dialogs.shown().at(1).folder, m_dir.filePath(u"Import"_s));
        QVERIFY(run.dialogs.shown().at(1).text.startsWith(u"Image files (*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff)|"_s));
        QCOMPARE(TestSupport::readAll(images + u"new.png"_s), TestSupport::readAll(m_outside + u"new.png"_s));
        QCOMPARE(run.image.FileName(), u"img\\en\\new.png"_s);
        QCOMPARE(QSize(run.image.pxWidth(), run.image.pxHeight()), QSize(12, 10));
    }

    // @CHOSEN@ is replaced by the full chosen path before the comparison, and an empty choice
    // stands for a cancelled open dialog that shows no message. 5001 x 5000 = 25,005,000 pixels,
    // just over the 25 million limit; 20000 x 15000 is far over it.
    void importRefusals_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name, other content") << u"photo.jpg"_s << u"File with same name already exists in image folder!"_s;
        QTest::newRow("missing file") << u"missing.png"_s << u"File does not exist!\r\n@CHOSEN@"_s;
        QTest::newRow("cancelled") << QString() << QString();
        QTest::newRow("not an image") << u"readme.png"_s << u"File \"readme.png\" is not an image!"_s;
        QTest::newRow("too large, told by its header")
            << u"huge.png"_s << u"Image of 20000 x 15000 pixels is too large! Images may have 25 million pixels at most."_s;
        QTest::newRow("just over the limit")
            << u"over.png"_s << u"Image of 5001 x 5000 pixels is too large! Images may have 25 million pixels at most."_s;
    }
    void importRefusals()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        // A snapshot of the project photo.jpg, and whether the chosen name already existed there.
        // Together they let the test prove a refused import copies nothing and overwrites nothing.
        const QByteArray before = TestSupport::readAll(m_images + u"photo.jpg"_s);
        const bool existed = QFile::exists(m_images + chosen);
        ImageRun run;
        run.show(m_images, [&](QDialog &form) {
            run.dialogs.chooseOpenFile(chosen.isEmpty() ? QString() : m_outside + chosen);
            select(form, u"small.jpg"_s);
            click(form, u"cmdImport"_s);
            QVERIFY(form.isVisible());
            // After a refusal the earlier selection, small.jpg, stays selected.
            QCOMPARE(selected(form), u"small.jpg"_s);
            click(form, u"cmdCancel"_s);
        });
        message.replace(u"@CHOSEN@"_s, m_outside + chosen);
        QCOMPARE(run.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(TestSupport::readAll(m_images + u"photo.jpg"_s), before);
        QCOMPARE(TestSupport::readAll(m_outside + u"photo.jpg"_s), QByteArray("another photo"));
        QVERIFY(!QFile::exists(m_images + u"missing.png"_s));
        QCOMPARE(QFile::exists(m_images + chosen), existed);
    }

    // A picture too large to use that is in the folder already: nothing of it
    // is decoded for the preview, and Insert is refused with its size.
    void tooLargeInFolderIsRefused()
    {
        // A folder of its own keeps huge.png out of the shared listing that listsThePlainFiles
        // compares exactly.
        const QString images = m_dir.filePath(u"Large/img/en/"_s);
        QVERIFY(QDir().mkpath(images));
        QVERIFY(QFile::copy(TestSupport::fixture(u"editor/huge_header.png"_s), images + u"huge.png"_s));
        QVERIFY(QFile::copy(m_images + u"small.jpg"_s, images + u"small.jpg"_s));
        ImageRun run;
        run.show(images, [&](QDialog &form) {
            // small.jpg is previewed first so the null pixmap after selecting huge.png shows both
            // that the earlier preview is cleared and that huge.png is not decoded.
            select(form, u"small.jpg"_s);
            select(form, u"huge.png"_s);
            QVERIFY(!control<QLabel>(form, u"Picture1"_s)->isVisible());
            QVERIFY(control<QLabel>(form, u"imgPreview"_s)->pixmap().isNull());
            click(form, u"cmdInsert"_s);
            QVERIFY(form.isVisible());
            // Another picture is judged on its own.
            select(form, u"small.jpg"_s);
            click(form, u"cmdInsert"_s);
        });
        // Only the single refusal for huge.png is expected; small.jpg is then inserted without a
        // message.
        QCOMPARE(run.dialogs.messages(),
                 QStringList{u"Image of 20000 x 15000 pixels is too large! Images may have 25 million pixels at most."_s});
        QVERIFY(run.answer.Change());
        QCOMPARE(run.image.FileName(), u"img\\en\\small.jpg"_s);
    }
};

QTEST_MAIN(tst_imagedialog)
#include "tst_imagedialog.moc"
