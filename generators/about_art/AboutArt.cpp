// SPDX-License-Identifier: MIT
// Paints the program's two pictures at build time: the About box picture (a 133 x 106 baseline
// JPEG) and the application icon (a 128 x 128 PNG with alpha). Both show a display monitor whose
// screen holds a frame of the program's own fire, burnt from the fixed random seed so that every
// build paints the same pixels.
//
// Usage: about_art ABOUT.jpg ICON.png
//
// Only QImage and QPainter are used, on a QCoreApplication: no display or platform plugin needed.

#include <FlameClasses.h>
#include <FlameTexture.h>

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <vector>

namespace {

constexpr int kField = FlameTexture::Size;
constexpr int kShownRows = FlameTexture::ShownRows;

// The fire as the program draws it: palette colours alpha-blended over black, upright, the
// lower seven tenths of the field.
QImage fireFrame(int flameWidth, int decay, int colourScheme, int steps) {
    ResetRandom();
    TFlame2D flame;
    flame.SetTransparent(true);
    flame.SelectFlameColor(colourScheme);
    flame.SetFlameWidth(flameWidth);
    flame.FDecay = decay;
    for (int i = 0; i < steps; ++i) {
        flame.GenerateFlame();
    }

    std::vector<TGLBGRA> pixels(kField * kField);
    FlameToPixels(flame, pixels.data(), kField, kField);

    // Texture row 0 is the bottom of the picture.
    QImage texture(kField, kShownRows, QImage::Format_ARGB32);
    for (int y = 0; y < kShownRows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(texture.scanLine(kShownRows - 1 - y));
        for (int x = 0; x < kField; ++x) {
            const TGLBGRA p = pixels[static_cast<size_t>(y * kField + x)];
            line[x] = qRgba(p.Red, p.Green, p.Blue, p.Alpha);
        }
    }

    QImage frame(texture.size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.drawImage(0, 0, texture);
    return frame;
}

// A flat-panel monitor filling `bounds`: bezel, screen showing `fire`, neck and foot.
void drawMonitor(QPainter& painter, const QRectF& bounds, const QImage& fire) {
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    const qreal left = bounds.left();
    const qreal top = bounds.top();

    const QRectF bezel(left, top, w, h * 0.80);
    const QRectF screen = bezel.adjusted(w * 0.065, w * 0.065, -w * 0.065, -h * 0.095);
    const qreal neckTop = bezel.bottom() - 1;
    const qreal footTop = top + h * 0.90;

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Foot and neck first, so the bezel covers the neck's upper end.
    QLinearGradient metal(0, neckTop, 0, top + h);
    metal.setColorAt(0.0, QColor(0x3b, 0x3f, 0x46));
    metal.setColorAt(1.0, QColor(0x1c, 0x1e, 0x22));
    QPainterPath neck;
    neck.moveTo(left + w * 0.43, neckTop);
    neck.lineTo(left + w * 0.57, neckTop);
    neck.lineTo(left + w * 0.60, footTop + 1);
    neck.lineTo(left + w * 0.40, footTop + 1);
    neck.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(metal);
    painter.drawPath(neck);

    const QRectF foot(left + w * 0.24, footTop, w * 0.52, h * 0.10);
    QLinearGradient footShade(0, foot.top(), 0, foot.bottom());
    footShade.setColorAt(0.0, QColor(0x5a, 0x5f, 0x68));
    footShade.setColorAt(1.0, QColor(0x22, 0x24, 0x28));
    painter.setBrush(footShade);
    painter.drawRoundedRect(foot, foot.height() * 0.45, foot.height() * 0.45);

    QLinearGradient casing(0, bezel.top(), 0, bezel.bottom());
    casing.setColorAt(0.0, QColor(0x5c, 0x61, 0x6b));
    casing.setColorAt(0.5, QColor(0x34, 0x37, 0x3e));
    casing.setColorAt(1.0, QColor(0x1f, 0x21, 0x25));
    painter.setPen(QPen(QColor(0x12, 0x13, 0x16), 1.0));
    painter.setBrush(casing);
    const qreal radius = w * 0.05;
    painter.drawRoundedRect(bezel.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bezel.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(screen.adjusted(-1, -1, 1, 1));
    painter.drawImage(screen, fire);

    // A faint sheen across the glass.
    QLinearGradient glare(screen.topLeft(), screen.bottomRight());
    glare.setColorAt(0.0, QColor(255, 255, 255, 32));
    glare.setColorAt(0.45, QColor(255, 255, 255, 10));
    glare.setColorAt(0.46, QColor(255, 255, 255, 0));
    painter.setBrush(glare);
    painter.drawRect(screen);

    const qreal led = qMax<qreal>(1.5, w * 0.018);
    const QPointF ledCentre(screen.right() - led * 2, (screen.bottom() + bezel.bottom()) / 2);
    painter.setBrush(QColor(0x4c, 0xd9, 0x64));
    painter.drawEllipse(ledCentre, led, led);
}

QImage aboutPicture() {
    QImage image(133, 106, QImage::Format_RGB32);
    QPainter painter(&image);

    QLinearGradient wall(0, 0, 0, image.height());
    wall.setColorAt(0.0, QColor(0x23, 0x2b, 0x3a));
    wall.setColorAt(1.0, QColor(0x0d, 0x10, 0x16));
    painter.fillRect(image.rect(), wall);

    // The fire's warm light falling on the wall behind the monitor.
    QRadialGradient glow(QPointF(66.5, 60), 80);
    glow.setColorAt(0.0, QColor(0xff, 0x6a, 0x10, 150));
    glow.setColorAt(1.0, QColor(0xff, 0x6a, 0x10, 0));
    painter.fillRect(image.rect(), glow);

    drawMonitor(painter, QRectF(11, 5, 111, 98), fireFrame(200, 1, 4, 400));
    return image;
}

QImage icon() {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawMonitor(painter, QRectF(4, 8, 120, 112), fireFrame(200, 1, 4, 400));
    return image;
}

bool save(const QImage& image, const char* path, const char* format, int quality) {
    QImageWriter writer(QString::fromLocal8Bit(path), format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "about_art: cannot write %s: %s\n", path,
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: about_art ABOUT.jpg ICON.png\n");
        return 2;
    }
    if (!save(aboutPicture(), argv[1], "jpeg", 92) || !save(icon(), argv[2], "png", -1)) {
        return 1;
    }
    return 0;
}
