// SPDX-License-Identifier: MIT
// The About picture and the application icon painted at build time: their format and content.
#include <FAbout.h>

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// Checks two images both as stored bytes and as decoded pictures. Each test compares the embedded
// resource with the file named by a build-time macro, using contents for both sides. The raw bytes
// of the About picture then go through firstFrame, because a decoded QImage no longer tells how
// the JPEG was encoded. Colours and transparency are judged on the decoded QImage, where
// firePixels counts the fiery pixels.
struct JpegFrame {
    int marker = 0;
    int precision = 0;
    int height = 0;
    int width = 0;
    int components = 0;
};

// Walks the marker segments from the start of the file to the first start-of-frame marker.
JpegFrame firstFrame(const QByteArray& jpeg) {
    // Without the cast a byte of 0xFF could read as -1 where char is signed, and no marker would
    // match.
    const auto byte = [&jpeg](qsizetype i) { return static_cast<uint8_t>(jpeg.at(i)); };
    JpegFrame frame;
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) {
        return frame;
    }
    qsizetype i = 2;
    // A segment is 0xFF, a marker code and a two-byte big-endian length, so four bytes must
    // remain.
    while (i + 4 <= jpeg.size() && byte(i) == 0xFF) {
        const int marker = 0xFF00 | byte(i + 1);
        const int length = byte(i + 2) << 8 | byte(i + 3);
        // C4, C8 and CC lie in the range but start no frame: Huffman tables, a reserved code and
        // arithmetic conditioning.
        const bool startOfFrame = marker >= 0xFFC0 && marker <= 0xFFCF && marker != 0xFFC4 &&
                                  marker != 0xFFC8 && marker != 0xFFCC;
        if (startOfFrame && i + 10 <= jpeg.size()) {
            frame.marker = marker;
            frame.precision = byte(i + 4);
            frame.height = byte(i + 5) << 8 | byte(i + 6);
            frame.width = byte(i + 7) << 8 | byte(i + 8);
            frame.components = byte(i + 9);
            return frame;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 of length 16
        // leads to 20.
        i += 2 + length;
    }
    return frame;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened looks like an empty one, so callers must rule that out
    // themselves.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels in the bright yellow-to-orange range of the fire's palette.
int firePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The gap between red and blue keeps white out: (255, 160, 40) counts, (255, 255, 255)
            // does not.
            if (c.alpha() == 255 && c.red() >= 220 && c.green() >= 90 && c.red() - c.blue() >= 60) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class AboutArtTest : public QObject {
    Q_OBJECT

private slots:
    void aboutPictureIsBaselineRgbJpeg();
    void aboutPictureShowsFire();
    void iconHasAlphaAroundTheDrawing();
};

void AboutArtTest::aboutPictureIsBaselineRgbJpeg() {
    const QByteArray embedded = contents(QString::fromLatin1(AboutPictureResource));
    // Two failed reads would compare equal, so emptiness is ruled out first.
    QVERIFY(!embedded.isEmpty());
    QCOMPARE(embedded, contents(QStringLiteral(ABOUT_PICTURE_FILE)));

    const JpegFrame frame = firstFrame(embedded);
    // 0xFFC0 marks a baseline frame; a progressive file would have 0xFFC2 here.
    QCOMPARE(frame.marker, 0xFFC0);
    QCOMPARE(frame.precision, 8);
    QCOMPARE(frame.width, 133);
    QCOMPARE(frame.height, 106);
    QCOMPARE(frame.components, 3);
}

void AboutArtTest::aboutPictureShowsFire() {
    const QImage picture(QString::fromLatin1(AboutPictureResource));
    QCOMPARE(picture.size(), QSize(133, 106));
    QVERIFY(!picture.allGray());
    QVERIFY2(firePixels(picture) >= 40, qPrintable(QString::number(firePixels(picture))));
}

void AboutArtTest::iconHasAlphaAroundTheDrawing() {
    const QImage icon(QString::fromLatin1(AppIconResource));
    QCOMPARE(icon.size(), QSize(128, 128));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(contents(QString::fromLatin1(AppIconResource)),
             contents(QStringLiteral(APP_ICON_FILE)));

    for (const QPoint corner : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127)}) {
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    }
    QCOMPARE(qAlpha(icon.pixel(64, 50)), 255);
    QVERIFY2(firePixels(icon) >= 40, qPrintable(QString::number(firePixels(icon))));
}

// QImage works without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(AboutArtTest)
#include "about_art_test.moc"
