/*
 * Tests the FreeImage glue that moves pixels between QImage device bitmaps and library images, the
 * error text it keeps, the calls that draw either kind onto a QPainter, and
 * ImagePreview::drawWithLibrary. Helpers build a picture whose pixels encode their own position,
 * and a library image of it made by setting pixels one at a time, so any round trip can be
 * compared pixel by pixel. Each test holds one library initialisation from init to cleanup.
 * Drawing goes into a transparent 300 by 300 box, where an untouched pixel reads as zero.
 */
#include "editor/ImagePreview.h"
#include "editor/mFreeImage.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace mFreeImage;

namespace {

// A picture whose every pixel tells its position.
QImage pattern(int width, int height)
{
    // Red and green hold x and y modulo 256, and blue counts whole steps of 256, x's in the high
    // nibble. For example, (300, 259) gives red 44, green 3 and blue 17, so every pixel differs in
    // pictures up to 4096 on each side.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x % 256, y % 256, (x / 256) * 16 + (y / 256), 255));
    }
    return picture;
}

// bits is the depth per pixel. The raw pointer goes straight into a LibraryImage, which the
// callers use through get().
LibraryImage allocate(FREE_IMAGE_TYPE type, int width, int height, int bits)
{
    return LibraryImage(FreeImage_AllocateT(type, width, height, bits));
}

// A library image of the picture's pixels, made without the glue under test.
LibraryImage libraryImageOf(const QImage &picture)
{
    LibraryImage image = allocate(FIT_BITMAP, picture.width(), picture.height(), 32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // The braces fill RGBQUAD in its field order: blue, green, red, then the reserved
            // byte, which carries alpha.
            RGBQUAD colour{BYTE(qBlue(pixel)), BYTE(qGreen(pixel)), BYTE(qRed(pixel)), BYTE(qAlpha(pixel))};
            // The library counts rows from the bottom, so picture row y lands on library row
            // height - 1 - y.
            FreeImage_SetPixelColor(image.get(), x, picture.height() - 1 - y, &colour);
        }
    }
    return image;
}

// A transparent box of the preview's size.
QPixmap emptyBox(int side = 300)
{
    QPixmap box(side, side);
    // A transparent fill leaves every pixel at 0, which isEmpty treats as nothing drawn.
    box.fill(Qt::transparent);
    return box;
}

bool isEmpty(const QPixmap &box)
{
    // Any non-zero pixel, even a fully transparent coloured one, counts as drawn. A box without
    // pixels reads as empty.
    const QImage pixels = box.toImage();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixel(x, y) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

// The FreeImage glue and the library path of the image preview.
class tst_imagepreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Files live in the temporary folder, which goes away with the test object.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A QVERIFY inside this helper returns from the helper only, so the calling test goes on after
    // a failed save.
    void saveWithLibrary(const QImage &picture, FREE_IMAGE_FORMAT format, const QString &name)
    {
        const LibraryImage image = libraryImageOf(picture);
        // The conversion to 24 bits drops alpha. The pattern is opaque throughout, so the saved
        // colours still match it.
        const LibraryImage image24(FreeImage_ConvertTo24Bits(image.get()));
        QVERIFY(FreeImage_Save(format, image24.get(), QFile::encodeName(path(name)).constData(), 0));
    }

private slots:
    // Every file path depends on the temporary folder existing.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // The library counts its initialisations: each test holds one, the
    // preview pairs its own inside.
    void init() { InitImageLibrary(); }
    // QtTest runs cleanup after each test function, including a failed one, so init and cleanup
    // stay paired.
    void cleanup() { FreeImage_DeInitialise(); }

    // Passing true keeps a message only while none is stored, and passing false always replaces
    // it. So "second" is ignored and "third" overwrites "first".
    void keepRule()
    {
        // Clearing first gives the first keeping call an empty slot to fill.
        SetLastImageError(QString(), false);
        SetLastImageError(u"first"_s, true);
        QCOMPARE(LastImageError(), u"first"_s);
        SetLastImageError(u"second"_s, true);
        QCOMPARE(LastImageError(), u"first"_s);
        SetLastImageError(u"third"_s, false);
        QCOMPARE(LastImageError(), u"third"_s);
    }

    // operation picks a case in the test's switch, and error is the whole text LastImageError must
    // hold afterwards.
    void failuresAnswerWithTheirText_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("error");
        QTest::newRow("BMP_From_DIB without image") << 0 << u"[FreeImage_BMP_From_DIB] No DIB specified to convert"_s;
        QTest::newRow("BMP_From_DIB without pixels")
            << 1 << u"[FreeImage_BMP_From_DIB] FreeImage_GetBits failed to get the DIB's bits"_s;
        QTest::newRow("DIB_From_BMP without bitmap") << 2 << u"[FreeImage_DIB_From_BMP] No bitmap specified to convert"_s;
        QTest::newRow("DIB_From_BMP of a null image")
            << 3 << u"[FreeImage_DIB_From_BMP] GetObjectAPI failed with error code 22"_s;
        QTest::newRow("RenderDIB without image") << 4 << u"[FreeImage_RenderDIB] No DIB specified to render"_s;
        QTest::newRow("RenderDIB without context") << 5 << u"[FreeImage_RenderDIB] DC specified was invalid"_s;
        QTest::newRow("RenderDIB without pixels") << 6 << u"[FreeImage_RenderDIB] Could not get the DIB's bits"_s;
        QTest::newRow("RenderBitmap without bitmap") << 7 << u"[FreeImage_RenderBitmap] No bitmap specified to render"_s;
        QTest::newRow("RenderBitmap of a null image") << 8 << u"[FreeImage_RenderBitmap] Handle specified is not a valid BITMAP"_s;
        QTest::newRow("RenderBitmap on an inactive painter") << 9 << u"[FreeImage_RenderBitmap] DC specified is not valid"_s;
        QTest::newRow("GetBitmapWidth without bitmap")
            << 10 << u"[FreeImage_GetBitmapWidth] No bitmap specified to get the info for"_s;
        QTest::newRow("GetBitmapHeight of a null image")
            << 11 << u"[FreeImage_GetBitmapHeight] Handle specified is not a valid BITMAP"_s;
    }
    // Every case hands one glue call a missing or unusable input. The call must return false,
    // leave its own text as the last error, clear its output argument, and draw nothing into the
    // box.
    void failuresAnswerWithTheirText()
    {
        QFETCH(int, operation);
        const QImage picture = pattern(4, 3);
        const QImage nullImage;
        QPixmap box = emptyBox();
        // This painter was never begun on a device, so case 9 draws through an inactive painter.
        QPainter inactive;
        QPainter painter(&box);
        // Header only: the PNG reader can skip the pixels.
        picture.save(path(u"header.png"_s));
        // FIF_LOAD_NOPIXELS reads only the header, so the image has a size but no pixel bits.
        // Cases 1 and 6 rely on that.
        const LibraryImage header(FreeImage_Load(FIF_PNG, QFile::encodeName(path(u"header.png"_s)).constData(), FIF_LOAD_NOPIXELS));
        QVERIFY(header && !FreeImage_HasPixels(header.get()));
        // The output starts out filled, so cases 0 and 1 can show that the failed conversion
        // empties it.
        DeviceBitmap bitmap = std::make_unique<QImage>(picture);
        LibraryImage image = libraryImageOf(picture);
        // The stale text is stored with false, so the failure's text must replace it or QTEST sees
        // "from before".
        SetLastImageError(u"from before"_s, false);

        // Starting from true means an operation number without a case also fails the check below.
        bool result = true;
        switch (operation) {
        case 0: result = FreeImage_BMP_From_DIB(nullptr, bitmap); break;
        case 1: result = FreeImage_BMP_From_DIB(header.get(), bitmap); break;
        case 2: result = FreeImage_DIB_From_BMP(nullptr, image); break;
        case 3: result = FreeImage_DIB_From_BMP(&nullImage, image); break;
        case 4: result = FreeImage_RenderDIB(nullptr, &painter, 0, 0, -1, -1); break;
        case 5: result = FreeImage_RenderDIB(image.get(), nullptr, 0, 0, -1, -1); break;
        case 6: result = FreeImage_RenderDIB(header.get(), &painter, 0, 0, -1, -1); break;
        case 7: result = FreeImage_RenderBitmap(nullptr, &painter, 0, 0, -1, -1, false); break;
        case 8: result = FreeImage_RenderBitmap(&nullImage, &painter, 0, 0, -1, -1, false); break;
        case 9: result = FreeImage_RenderBitmap(bitmap.get(), &inactive, 0, 0, -1, -1, false); break;
        // The size queries answer 0 on failure, which turns into false here.
        case 10: result = FreeImage_GetBitmapWidth(nullptr) != 0; break;
        case 11: result = FreeImage_GetBitmapHeight(&nullImage) != 0; break;
        }
        QVERIFY(!result);
        QTEST(LastImageError(), "error");
        // The conversions free what their output held, also when they fail.
        if (operation <= 1)
            QVERIFY(!bitmap);
        if (operation == 2 || operation == 3)
            QVERIFY(!image);
        // The painter must end before the box's pixels are read back.
        painter.end();
        QVERIFY(isEmpty(box));
    }

    void libraryMessageStaysFirst()
    {
        // Float colours have no conversion to a standard bitmap: the library
        // says so before the glue adds its own failure.
        const LibraryImage floats = allocate(FIT_RGBF, 4, 3, 96);
        DeviceBitmap bitmap;
        // The float type has 96 bits per pixel, three 32-bit channels. The conversion must fail
        // and still leave the output empty.
        QVERIFY(!FreeImage_BMP_From_DIB(floats.get(), bitmap));
        QVERIFY(!bitmap);
        // Only the start of the text is fixed, because the library's message goes on to name the
        // types involved.
        QVERIFY2(LastImageError().startsWith(u"FREE_IMAGE_TYPE: Unable to convert from type"_s), qPrintable(LastImageError()));
    }

    void conversionsKeepEveryPixel()
    {
        // Both sides pass 256, so the blue channel's high parts are non-zero and the whole
        // encoding is exercised.
        const QImage picture = pattern(300, 260);
        LibraryImage image;
        QVERIFY(FreeImage_DIB_From_BMP(&picture, image));
        // A successful conversion leaves no error text behind.
        QCOMPARE(LastImageError(), QString());
        QCOMPARE(FreeImage_GetBPP(image.get()), 32u);
        // The library keeps the bottom row first.
        RGBQUAD colour;
        QVERIFY(FreeImage_GetPixelColor(image.get(), 7, 0, &colour));
        // Library row 0 is the picture's last row, 260 - 1 = 259.
        QCOMPARE(qRgba(colour.rgbRed, colour.rgbGreen, colour.rgbBlue, colour.rgbReserved), picture.pixel(7, 259));

        // The 1 by 1 image must give way to the 300 by 260 conversion.
        DeviceBitmap bitmap = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32);
        QVERIFY(FreeImage_BMP_From_DIB(image.get(), bitmap));
        // Comparing QImages compares format and pixels, so the way back yields ARGB32 with
        // identical values.
        QCOMPARE(*bitmap, picture);
        QCOMPARE(FreeImage_GetBitmapWidth(bitmap.get()), 300);
        QCOMPARE(FreeImage_GetBitmapHeight(bitmap.get()), 260);

        // The output argument's old image is freed first.
        QVERIFY(FreeImage_DIB_From_BMP(bitmap.get(), image));
        // The width shows that image now holds the new conversion rather than the freed one.
        QCOMPARE(FreeImage_GetWidth(image.get()), 300u);
    }

    // library chooses RenderDIB over RenderBitmap, and invert applies only to the bitmap. area
    // gives the target corner and the size to draw, where -1 or 0 means the picture's own size.
    void renderingDrawsUnscaledFromTheTopLeft_data()
    {
        QTest::addColumn<bool>("library");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<QRect>("area");
        QTest::newRow("bitmap, own size") << false << false << QRect(0, 0, -1, -1);
        QTest::newRow("bitmap, inverted") << false << true << QRect(0, 0, -1, -1);
        QTest::newRow("bitmap, part at 10, 20") << false << false << QRect(10, 20, 30, 40);
        QTest::newRow("image, own size") << true << false << QRect(0, 0, -1, -1);
        QTest::newRow("image, part at 5, 6") << true << false << QRect(5, 6, 50, 0);
    }
    // A 400 by 200 picture is wider than the 300 box, so anything scaled would show up as moved
    // pixels.
    void renderingDrawsUnscaledFromTheTopLeft()
    {
        QFETCH(bool, library);
        QFETCH(bool, invert);
        QFETCH(QRect, area);
        const QImage picture = pattern(400, 200);
        QPixmap box = emptyBox();
        QPainter painter(&box);
        if (library) {
            const LibraryImage image = libraryImageOf(picture);
            QVERIFY(FreeImage_RenderDIB(image.get(), &painter, area.x(), area.y(), area.width(), area.height()));
        } else {
            QVERIFY(FreeImage_RenderBitmap(&picture, &painter, area.x(), area.y(), area.width(), area.height(), invert));
        }
        painter.end();
        const QImage shown = box.toImage();
        // A size of 0 or less means the whole picture. The row (5, 6, 50, 0) therefore draws 50 by
        // 200.
        const int width = area.width() > 0 ? area.width() : picture.width();
        const int height = area.height() > 0 ? area.height() : picture.height();
        for (const QPoint at : {QPoint(0, 0), QPoint(3, 2), QPoint(width - 1, height - 1), QPoint(150, 100)}) {
            const QPoint target = at + area.topLeft();
            // Only points inside both the drawn part and the box are compared. With area (10, 20,
            // 30, 40), the corner (29, 39) is checked at (39, 59), while (150, 100) is skipped.
            if (at.x() >= width || at.y() >= height || target.x() >= 300 || target.y() >= 300)
                continue;
            // XOR with RGB_MASK flips the three colour bytes and leaves alpha as it is.
            const QRgb expected = invert ? picture.pixel(at) ^ RGB_MASK : picture.pixel(at);
            QCOMPARE(shown.pixel(target), expected);
        }
        // The pixel just left of the target must stay untouched, so drawing does not start early.
        if (area.x() > 0)
            QCOMPARE(shown.pixel(area.x() - 1, area.y()), 0u);
        // right() is x + width - 1. For (10, 20, 30, 40) it is 39, so the check at (40, 20) proves
        // the width limit holds.
        if (area.width() > 0 && area.right() + 1 < 300)
            QCOMPARE(shown.pixel(area.right() + 1, area.y()), 0u);
    }

    // size is what drawWithLibrary must return, and 0 by 0 means it failed. The name picks how the
    // file is written.
    void libraryPreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("PNG 800 x 600") << u"wide.png"_s << QSize(800, 600);
        QTest::newRow("16-bit PNG") << u"deep.png"_s << QSize(120, 90);
        QTest::newRow("TIFF") << u"scan.tif"_s << QSize(320, 240);
        QTest::newRow("PNG name holding a JPEG") << u"photo.png"_s << QSize(64, 48);
        QTest::newRow("TIFF name holding garbage") << u"garbage.tif"_s << QSize(0, 0);
        QTest::newRow("missing file") << u"missing.png"_s << QSize(0, 0);
    }
    void libraryPreview()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // qMax keeps the pattern at least 1 by 1 for the failure rows, which never use it.
        QImage picture = pattern(qMax(size.width(), 1), qMax(size.height(), 1));
        if (name == u"wide.png"_s) {
            QVERIFY(picture.save(path(name)));
        } else if (name == u"deep.png"_s) {
            // RGBA64 is saved as a 16-bit PNG. The library reads it as FIT_RGBA16, so the preview
            // has to handle a non-standard type.
            QVERIFY(picture.convertToFormat(QImage::Format_RGBA64).save(path(name)));
            const LibraryImage deep(FreeImage_Load(FIF_PNG, QFile::encodeName(path(name)).constData(), 0));
            QCOMPARE(FreeImage_GetImageType(deep.get()), FIT_RGBA16);
        } else if (name == u"scan.tif"_s) {
            saveWithLibrary(picture, FIF_TIFF, name);
        } else if (name == u"photo.png"_s) {
            // The contents are JPEG under a .png name, and the preview must still show them,
            // within the tolerance below.
            QVERIFY(picture.save(path(name), "JPEG", 100));
        } else if (name == u"garbage.tif"_s) {
            QFile garbage(path(name));
            // 5000 bytes of one repeated value do not form a readable TIFF.
            QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write(QByteArray(5000, '\x7f')) == 5000);
        }

        QPixmap box = emptyBox();
        // The preview draws from the box's top-left corner without scaling. That is why an 800 by
        // 600 picture still matches at (299, 299).
        QCOMPARE(ImagePreview::drawWithLibrary(path(name), box), size);
        if (size.isEmpty()) {
            QVERIFY(isEmpty(box));
            return;
        }
        const QImage shown = box.toImage();
        // Lossless files show their own pixels; the JPEG's are close.
        const int tolerance = name == u"photo.png"_s ? 12 : 0;
        for (const QPoint at : {QPoint(0, 0), QPoint(17, 5), QPoint(size.width() - 1, size.height() - 1), QPoint(299, 299)}) {
            if (at.x() >= size.width() || at.y() >= size.height() || at.x() >= 300 || at.y() >= 300)
                continue;
            const QRgb seen = shown.pixel(at);
            const QRgb wanted = picture.pixel(at);
            // Drawn pixels must be fully opaque, whatever the file held.
            QVERIFY2(qAbs(qRed(seen) - qRed(wanted)) <= tolerance && qAbs(qGreen(seen) - qGreen(wanted)) <= tolerance
                         && qAbs(qBlue(seen) - qBlue(wanted)) <= tolerance && qAlpha(seen) == 255,
                     qPrintable(u"%1,%2"_s.arg(at.x()).arg(at.y())));
        }
    }
};

// QPixmap needs a GUI application, so the full QTEST_MAIN is used.
QTEST_MAIN(tst_imagepreview)
#include "tst_imagepreview.moc"
