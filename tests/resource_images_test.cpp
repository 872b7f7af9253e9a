// Checks the pictures carried in the program: the title banner and the
// chart window's icon at 32 and 64 pixels, each exactly the pixels its file
// in src/resources decodes to.

#include "chart/chart_window.h"
#include "platform/stored_pictures.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace {

const char *const bannerName = "banner.jpg";
const char *const iconName = "gold_tile.ico";
const char *const largeIconName = "gold_tile_64.png";

constexpr int bannerWidth = 582;
constexpr int bannerHeight = 100;

constexpr int iconSide = 32;

struct Rgb {
    int red;
    int green;
    int blue;
};

constexpr std::array<Rgb, 16> standardPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

bool isLightGrey(QRgb pixel) {
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    return std::abs(r - 192) <= 14 && std::abs(g - 192) <= 14 && std::abs(b - 192) <= 14 && std::abs(r - g) <= 6 &&
           std::abs(g - b) <= 6;
}

bool isOrangeGold(QRgb pixel) {
    return qRed(pixel) >= 200 && qGreen(pixel) >= 100 && qGreen(pixel) <= 190 && qBlue(pixel) <= 90;
}

bool isBrightYellow(QRgb pixel) {
    return qRed(pixel) >= 235 && qGreen(pixel) >= 215 && qBlue(pixel) <= 170;
}

int countPixels(const QImage &image, int top, int bottom, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                ++count;
    return count;
}

} // namespace

class ResourceImagesTest : public QObject {
    Q_OBJECT

private slots:
    void programCarriesWhatEachFileDecodesTo_data();
    void programCarriesWhatEachFileDecodesTo();
    void bannerIs582By100InOpaqueColour();
    void bannerCornersAreLightGrey();
    void bannerLettersAreGoldAboveAndYellowBelow();
    void bannerRenditionIsTheSamePictureInMorePixels_data();
    void bannerRenditionIsTheSamePictureInMorePixels();

    void iconShowsTheGoldTileInTheSixteenColours_data();
    void iconShowsTheGoldTileInTheSixteenColours();
    void chartWindowOffersItsIconAt32And64Pixels();
};

void ResourceImagesTest::programCarriesWhatEachFileDecodesTo_data() {
    QTest::addColumn<QString>("name");
    for (const vantric::StoredPicture &picture : vantric::storedPictures())
        QTest::newRow(picture.name) << QString::fromLatin1(picture.name);
    QCOMPARE(vantric::storedPictures().size(), std::size_t{5});
}

// The program draws the pixels it was built with: they must be what an image reader makes of the file, in a form
// the painter takes as it is.
void ResourceImagesTest::programCarriesWhatEachFileDecodesTo() {
    QFETCH(QString, name);
    const QImage carried = vantric::storedPicture(name.toStdString());
    QImage decoded(QStringLiteral(VANTRIC_PICTURE_DIR "/") + name);
    QVERIFY(!decoded.isNull());
    decoded.setDevicePixelRatio(1.0); // a reader takes it from "@2x" in the name; the picture box, from its screen
    QCOMPARE(carried.format(), decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QCOMPARE(carried, decoded.convertToFormat(carried.format()));
    QVERIFY(vantric::storedPicture("banner").isNull());
    QVERIFY(vantric::storedPicture("").isNull());
}

// The banner as the program carries it: 582 by 100 opaque pixels in colour, whatever format its file has.
void ResourceImagesTest::bannerIs582By100InOpaqueColour() {
    const QImage banner = vantric::storedPicture(bannerName);
    QCOMPARE(banner.size(), QSize(bannerWidth, bannerHeight));
    QCOMPARE(banner.format(), QImage::Format_RGB32);
    QVERIFY(!banner.isGrayscale());
}

void ResourceImagesTest::bannerCornersAreLightGrey() {
    const QImage image = vantric::storedPicture(bannerName);
    QVERIFY(!image.isNull());
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint &corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom), QPoint(2, 2),
                                 QPoint(right - 2, 2), QPoint(2, bottom - 2), QPoint(right - 2, bottom - 2)}) {
        const QRgb pixel = image.pixel(corner);
        QVERIFY2(
            isLightGrey(pixel),
            qPrintable(QStringLiteral("(%1, %2) is %3").arg(corner.x()).arg(corner.y()).arg(QColor(pixel).name())));
    }
}

void ResourceImagesTest::bannerLettersAreGoldAboveAndYellowBelow() {
    const QImage image = vantric::storedPicture(bannerName);
    QVERIFY(!image.isNull());
    const int middle = image.height() / 2;

    const int goldAbove = countPixels(image, 0, middle, isOrangeGold);
    const int goldBelow = countPixels(image, middle, image.height(), isOrangeGold);
    const int yellowAbove = countPixels(image, 0, middle, isBrightYellow);
    const int yellowBelow = countPixels(image, middle, image.height(), isBrightYellow);

    QVERIFY2(goldAbove > 3000, qPrintable(QString::number(goldAbove)));
    QVERIFY2(yellowBelow > 3000, qPrintable(QString::number(yellowBelow)));
    QVERIFY(goldAbove > 2 * goldBelow);
    QVERIFY(yellowBelow > 2 * yellowAbove);
}

void ResourceImagesTest::bannerRenditionIsTheSamePictureInMorePixels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    QTest::newRow("2x") << QStringLiteral("banner@2x.jpg") << 2;
    QTest::newRow("3x") << QStringLiteral("banner@3x.jpg") << 3;
}

// Each block of scale x scale pixels, averaged, is about the 1x pixel: the same drawing, only finer.
void ResourceImagesTest::bannerRenditionIsTheSamePictureInMorePixels() {
    QFETCH(QString, name);
    QFETCH(int, scale);
    const QImage finer = vantric::storedPicture(name.toStdString());
    QCOMPARE(finer.size(), QSize(bannerWidth, bannerHeight) * scale);
    const QImage banner = vantric::storedPicture(bannerName);
    long long difference = 0;
    for (int y = 0; y < bannerHeight; ++y)
        for (int x = 0; x < bannerWidth; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const QRgb pixel = finer.pixel(x * scale + dx, y * scale + dy);
                    sum[0] += qRed(pixel);
                    sum[1] += qGreen(pixel);
                    sum[2] += qBlue(pixel);
                }
            const QRgb pixel = banner.pixel(x, y);
            const int blocks = scale * scale;
            difference += std::abs(sum[0] / blocks - qRed(pixel)) + std::abs(sum[1] / blocks - qGreen(pixel)) +
                          std::abs(sum[2] / blocks - qBlue(pixel));
        }
    // Edges drawn smooth at each size, and JPEG's own losses, leave a few levels on average; another picture, dozens.
    const double perChannel = static_cast<double>(difference) / (bannerWidth * bannerHeight * 3);
    QVERIFY2(perChannel < 6.0, qPrintable(QStringLiteral("%1 levels apart on average").arg(perChannel)));
}

// Each rendition is drawn by tools/make_icon and compared with it byte for byte by the generated_icons test;
// here, what a person sees in it.
void ResourceImagesTest::iconShowsTheGoldTileInTheSixteenColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    QTest::newRow("the 32 pixel tile") << QString::fromLatin1(iconName) << 1;
    QTest::newRow("the 64 pixel tile") << QString::fromLatin1(largeIconName) << 2;
}

void ResourceImagesTest::iconShowsTheGoldTileInTheSixteenColours() {
    QFETCH(QString, name);
    QFETCH(int, scale);
    const QImage image = vantric::storedPicture(name.toStdString());
    QCOMPARE(image.size(), QSize(iconSide, iconSide) * scale);

    int counted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QCOMPARE(qAlpha(pixel), 255);
            const bool inPalette = std::any_of(standardPalette.begin(), standardPalette.end(), [pixel](const Rgb &c) {
                return qRgb(c.red, c.green, c.blue) == (pixel | 0xff000000u);
            });
            QVERIFY2(inPalette, qPrintable(QStringLiteral("(%1, %2) is %3, not one of the 16 colours")
                                               .arg(x)
                                               .arg(y)
                                               .arg(QColor(pixel).name())));
            ++counted;
        }
    QCOMPARE(counted, image.width() * image.height());

    // Where each part lies on the 32 pixel tile; the larger tile has it as many times further from the corner.
    const auto at = [&image, scale](int x, int y) { return image.pixel(x * scale, y * scale) | 0xff000000u; };
    const QRgb yellow = qRgb(255, 255, 0);
    const QRgb olive = qRgb(128, 128, 0);
    const QRgb black = qRgb(0, 0, 0);
    // The yellow field between the name and the symbol, and right of the symbol.
    QCOMPARE(at(20, 7), yellow);
    QCOMPARE(at(29, 15), yellow);
    // The rule from the name to the right edge, and down the left edge.
    QCOMPARE(at(31, 3), black);
    QCOMPARE(at(0, 15), black);
    // The rule across the full width, and the olive band below it with the weight written in it.
    for (int x = 0; x < iconSide; ++x)
        QCOMPARE(at(x, 23), black);
    QCOMPARE(at(0, 31), olive);
    QCOMPARE(at(31, 31), olive);
    int inkInBand = 0;
    for (int y = 24 * scale; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xff000000u) == black)
                ++inkInBand;
    QVERIFY2(inkInBand > 20 * scale * scale, qPrintable(QString::number(inkInBand)));
}

void ResourceImagesTest::chartWindowOffersItsIconAt32And64Pixels() {
    const std::unique_ptr<vantric::TopLevelWindow> chart = vantric::buildWindow(vantric::describeChartWindow(), {});
    const QIcon icon = chart->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    QCOMPARE(sizes.size(), 2);
    QVERIFY(sizes.contains(QSize(iconSide, iconSide)));
    QVERIFY(sizes.contains(QSize(2 * iconSide, 2 * iconSide)));
    // A 2x screen gets the drawn 64 pixel tile, not the 32 pixel one enlarged.
    const QImage large = vantric::storedPicture(largeIconName);
    QCOMPARE(icon.pixmap(QSize(2 * iconSide, 2 * iconSide)).toImage().convertToFormat(QImage::Format_RGB32),
             large.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(ResourceImagesTest)
#include "resource_images_test.moc"
