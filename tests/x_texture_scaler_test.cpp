// SPDX-License-Identifier: MIT
// On an X server without shared memory, which scales the fire's texture itself: the window shows
// what the processor's scaler draws from the same texture, frame after frame.
#include <FlameClasses.h>
#include <FlameScaler.h>
#include <FlameTexture.h>
#include <RasterPresenter.h>
#include <X11Connection.h>

#include "WindowWait.h"

#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kSize = FlameTexture::Size;

// A texture of noise, every texel a different colour, black from row LitRows up.
std::vector<TGLBGRA> NoiseTexture(uint32_t Seed, int32_t LitRows) {
    std::mt19937 random(Seed);
    std::vector<TGLBGRA> texture(static_cast<size_t>(kSize) * kSize, TGLBGRA{0, 0, 0, 0});
    for (size_t i = 0; i < static_cast<size_t>(LitRows) * kSize; ++i) {
        texture[i] = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                      static_cast<uint8_t>(random()), 255};
    }
    return texture;
}

// The window's pixels, 0x00RRGGBB, rows top to bottom.
std::vector<uint32_t> WindowPixels(QWindow& Window) {
    xcb_connection_t* x11 = X11Connection();
    const auto cookie = xcb_get_image(
        x11, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(Window.winId()), 0, 0,
        static_cast<uint16_t>(Window.width()), static_cast<uint16_t>(Window.height()), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(x11, cookie, nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(Window.width()) * Window.height());
    if (reply != nullptr &&
        static_cast<size_t>(xcb_get_image_data_length(reply)) == pixels.size() * sizeof(uint32_t)) {
        std::memcpy(pixels.data(), xcb_get_image_data(reply), pixels.size() * sizeof(uint32_t));
    }
    std::free(reply);
    return pixels;
}

// The largest difference of one colour channel between the two pictures, and the mean of them
// all, in 256ths.
void Differences(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B, int& Largest,
                 double& Mean) {
    Largest = 0;
    double sum = 0.0;
    for (size_t i = 0; i < A.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(static_cast<int>((A[i] >> shift) & 0xFF) -
                                   static_cast<int>((B[i] >> shift) & 0xFF));
            Largest = std::max(Largest, d);
            sum += d;
        }
    }
    Mean = sum / (3.0 * static_cast<double>(A.size()));
}

} // namespace

class XTextureScalerTest : public QObject {
    Q_OBJECT

private slots:
    void windowShowsWhatTheProcessorDraws_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("stretched") << QSize(640, 400);
        QTest::newRow("odd sizes") << QSize(257, 181);
        QTest::newRow("fewer rows than the texture shows") << QSize(300, 90);
    }
    // Three frames: the first lights every row, the top one too, which the window's bottom edge
    // samples; the second lights fewer rows, so the server's rows above them must go black; the
    // third changes three texels of the second, so only parts of rows are sent. The filters round
    // differently (the server's weights have 7 bits, the processor's 8), so a few 256ths apart on
    // noise (under 1 on average); a picture shifted by a quarter texel is 15 apart on average,
    // one with stale rows above the flame 56, a texel misplaced over 100 where it shows.
    void windowShowsWhatTheProcessorDraws() {
        QFETCH(QSize, size);
        QWindow window;
        window.setSurfaceType(QSurface::RasterSurface);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMs));
        QCOMPARE(window.size(), size);
        const std::unique_ptr<TRasterPresenter> presenter = NewRasterPresenter(&window);
        QVERIFY(presenter->ScalesTexture());

        TFlameScaler scaler;
        std::vector<uint32_t> expected(static_cast<size_t>(size.width()) * size.height());
        std::vector<TGLBGRA> changed = NoiseTexture(2, 100);
        for (const auto& [row, column] :
             {std::pair{30, 7}, {30, 201}, {FlameTexture::ShownRows, 255}}) {
            changed[static_cast<size_t>(row) * kSize + column] = {255, 255, 255, 255};
        }
        const std::vector<TGLBGRA> frames[] = {NoiseTexture(1, kSize), NoiseTexture(2, 100),
                                               changed};
        for (const std::vector<TGLBGRA>& texture : frames) {
            const TRasterFrame frame = presenter->TextureFrame(size, texture.data());
            QCOMPARE(frame.Width, size.width());
            QCOMPARE(frame.Height, size.height());
            QCOMPARE(frame.Pixels, nullptr);
            presenter->Present(0);
            scaler.Scale(texture.data(), expected.data(), size.width(), size.width(), size.height(),
                         size.height());
            for (uint32_t& pixel : expected) {
                pixel &= 0xFFFFFFu;
            }
            int largest = 0;
            double mean = 0.0;
            Differences(WindowPixels(window), expected, largest, mean);
            QVERIFY2(largest <= 8 && mean < 1.5,
                     qPrintable(QStringLiteral("frame %1: largest difference %2, mean %3")
                                    .arg(&texture - frames + 1)
                                    .arg(largest)
                                    .arg(mean)));
        }
    }
};

QTEST_MAIN(XTextureScalerTest)
#include "x_texture_scaler_test.moc"
