// SPDX-License-Identifier: MIT
// The main window on a real X display with Mesa: what it shows on the screen, how its frame loop
// runs and when it rests.
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "WindowWait.h"
#include "Xdotool.h"

#include <GL/gl.h>
#include <X11Connection.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::pair<TRenderer, const char*> kRenderers[] = {{TRenderer::GL, "gl"},
                                                            {TRenderer::Cpu, "cpu"}};

// Brightness of one row band of a picture, 0 to 255.
double meanBrightness(const QImage& picture, int top, int bottom) {
    double sum = 0.0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            sum += (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0;
        }
    }
    return sum / (double(bottom - top) * picture.width());
}

// The largest distance of any channel of any pixel from the expected colour.
int largestDeviation(const QImage& picture, QColor expected) {
    int largest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(pixel) - expected.red()),
                                std::abs(qGreen(pixel) - expected.green()),
                                std::abs(qBlue(pixel) - expected.blue())});
        }
    }
    return largest;
}

} // namespace

Q_DECLARE_METATYPE(TRenderer)

class FormSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void init() { start(TRenderer::GL); }

    // A new window drawing the way Renderer says, after its first frame.
    void start(TRenderer Renderer) {
        m_form.reset();
        m_paints = 0;
        m_resumeAt = -1;
        m_resumeDifference = -1;
        m_watch = nullptr;
        m_first = {};
        TCommandLine options;
        options.Renderer = Renderer;
        m_form = std::make_unique<TFormSettings>(nullptr, options);
        TOpenGLControl* control = surface();
        FormSettingsProbe::watchFrames(*m_form, [this, control] {
            if (++m_paints == 1) {
                m_first = {presented(), control->FrameDiffTimeInMSecs(), flame().StepCount()};
            }
            if (m_paints == m_resumeAt) {
                m_resumeDifference = control->FrameDiffTimeInMSecs();
            }
            if (m_watch) {
                m_watch();
            }
        });
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kWindowWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(m_paints >= 1, kWindowWaitMs);
    }

    void cleanup() { m_form.reset(); }

    void startsAsDesigned() {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Cindrova"));
        QVERIFY(m_form->windowState() & Qt::WindowMaximized);
        QVERIFY(m_form->menuBar() != nullptr);
        m_form->showNormal();
        QTRY_COMPARE_WITH_TIMEOUT(m_form->size(), QSize(800, 633), kWindowWaitMs);
    }

    void firstFrameIsBlackAndAdvancesNothing() {
        QCOMPARE(m_first.difference, 0);
        QCOMPARE(m_first.steps, uint64_t{0});
        QVERIFY(!m_first.picture.isNull());
        QCOMPARE(largestDeviation(m_first.picture, Qt::black), 0);
    }

    void fireBurnsUprightFromTheBottom() {
        const uint64_t steps = flame().StepCount();
        QTest::qWait(700);
        QVERIFY(flame().StepCount() > steps);
        const QImage picture = presented();
        const int h = picture.height();

        // The seed row lies just above the bottom edge of the picture: the brightest band.
        int brightestRow = 0;
        double brightest = -1.0;
        for (int y = 0; y < h; ++y) {
            const double b = meanBrightness(picture, y, y + 1);
            if (b > brightest) {
                brightest = b;
                brightestRow = y;
            }
        }
        QVERIFY2(brightestRow > h * 8 / 10, qPrintable(QString::number(brightestRow)));

        // Bright fire colours at the bottom: red leads, then green, then blue.
        int fiery = 0;
        const int bandTop = h * 8 / 10;
        for (int y = bandTop; y < h; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qRed(pixel) >= 200 && qRed(pixel) >= qGreen(pixel) &&
                    qGreen(pixel) >= qBlue(pixel)) {
                    ++fiery;
                }
            }
        }
        QVERIFY2(fiery > (h - bandTop) * picture.width() / 20, qPrintable(QString::number(fiery)));

        // Darker toward the top, band by band.
        double below = meanBrightness(picture, h * 3 / 4, h);
        for (int band = 2; band >= 0; --band) {
            const double above = meanBrightness(picture, h * band / 4, h * (band + 1) / 4);
            QVERIFY2(
                above <= below,
                qPrintable(QStringLiteral("band %1: %2 above %3").arg(band).arg(above).arg(below)));
            below = above;
        }
        QVERIFY(meanBrightness(picture, 0, h / 4) * 4 < meanBrightness(picture, h * 3 / 4, h));
    }

    // Every heat value gets one colour, so the whole picture shows it blended over black.
    void paletteColourIsBlendedByItsAlpha_data() {
        QTest::addColumn<TRenderer>("renderer");
        QTest::addColumn<QColor>("entry");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<int>("tolerance");
        for (const auto& [renderer, name] : kRenderers) {
            QTest::addRow("%s: alpha 0 is black", name)
                << renderer << QColor(255, 255, 255, 0) << QColor(Qt::black) << 0;
            QTest::addRow("%s: opaque, channels in place", name)
                << renderer << QColor(250, 120, 10, 255) << QColor(250, 120, 10) << 0;
            QTest::addRow("%s: half alpha, half bright", name)
                << renderer << QColor(200, 100, 50, 128) << QColor(100, 50, 25) << 2;
        }
    }

    void paletteColourIsBlendedByItsAlpha() {
        QFETCH(TRenderer, renderer);
        QFETCH(QColor, entry);
        QFETCH(QColor, shown);
        QFETCH(int, tolerance);
        start(renderer);
        fillPalette(entry);
        const int deviation = largestDeviation(nextPresented(), shown);
        QVERIFY2(deviation <= tolerance, qPrintable(QString::number(deviation)));
    }

    void pictureFillsAnySurface_data() {
        QTest::addColumn<TRenderer>("renderer");
        QTest::addColumn<QSize>("size");
        for (const auto& [renderer, name] : kRenderers) {
            QTest::addRow("%s: landscape", name) << renderer << QSize(500, 300);
            QTest::addRow("%s: portrait", name) << renderer << QSize(300, 640);
            QTest::addRow("%s: letterbox", name) << renderer << QSize(1000, 220);
        }
    }

    void pictureFillsAnySurface() {
        QFETCH(TRenderer, renderer);
        QFETCH(QSize, size);
        start(renderer);
        normalWindow(size);
        // The surface takes the whole client area but its one-pixel border.
        const QRect client = m_form->centralWidget()->geometry();
        const QSize expected = client.size() - QSize(2, 2);
        QTRY_COMPARE_WITH_TIMEOUT(surface()->size(), expected, kWindowWaitMs);
        fillPalette(Qt::white);
        const QImage picture = nextPresented();
        QCOMPARE(picture.size(), expected * surface()->devicePixelRatio());
        QCOMPARE(largestDeviation(picture, Qt::white), 0);
    }

    // The quad shows the lower seven tenths of the texture, the flame tips above stay hidden, and
    // the texture wraps: the bottom row of the picture blends the texture's bottom row with its top
    // one, the left and right edges blend with each other. A texture whose red counts its rows
    // from the bottom and whose green counts its columns shows where each texel lands.
    void pictureShowsTheLowerPartOfTheWrappedTexture_data() {
        QTest::addColumn<TRenderer>("renderer");
        for (const auto& [renderer, name] : kRenderers) {
            QTest::addRow("%s", name) << renderer;
        }
    }

    void pictureShowsTheLowerPartOfTheWrappedTexture() {
        QFETCH(TRenderer, renderer);
        start(renderer);
        normalWindow(QSize(500, 400));
        const QRect client = m_form->centralWidget()->geometry();
        QTRY_COMPARE_WITH_TIMEOUT(surface()->size(), client.size() - QSize(2, 2), kWindowWaitMs);
        constexpr int size = 256;
        QCOMPARE(FormSettingsProbe::textureSize(*m_form), QSize(size, size));
        std::vector<TGLBGRA> ramp(size * size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ramp[size_t(y * size + x)] = GLBGRA(y, x, 0, 255);
            }
        }
        TOpenGLControl* control = surface();
        control->OnPaint = [this, control, &ramp](QObject*) {
            TGLBGRA* const pixels = FormSettingsProbe::pixels(*m_form);
            std::copy(ramp.begin(), ramp.end(), pixels);
            FormSettingsProbe::renderPixels(*m_form);
            control->SwapBuffers();
            ++m_paints;
        };
        const QImage picture = nextPresented();
        control->OnPaint = [this](QObject*) { ++m_paints; };
        QCOMPARE(picture.size(), surface()->size() * surface()->devicePixelRatio());

        // Linear filtering between the two texels around texture coordinate c (0 to 1), wrapping.
        const auto filtered = [](double c) {
            const double texel = c * size - 0.5;
            const double below = std::floor(texel);
            const double f = texel - below;
            const auto ramp = [](double i) { return std::fmod(i + size, size); };
            return (1.0 - f) * ramp(below) + f * ramp(below + 1.0);
        };
        const int w = picture.width();
        const int h = picture.height();
        // The largest difference from the filtered ramp along a line of count pixels, and where.
        const auto worst = [&](int count, const auto& shownAt, const auto& coordinateAt,
                               const char* line, const char* channel) {
            double largest = 0.0;
            QString report;
            for (int i = 0; i < count; ++i) {
                const double shown = shownAt(i);
                const double expected = filtered(coordinateAt(i));
                if (std::abs(shown - expected) > largest) {
                    largest = std::abs(shown - expected);
                    report = QStringLiteral("%1 %2: %3 %4, expected %5")
                                 .arg(QLatin1String(line))
                                 .arg(i)
                                 .arg(QLatin1String(channel))
                                 .arg(shown)
                                 .arg(expected);
                }
            }
            return std::pair{largest, report};
        };
        const auto [worstRow, rowReport] = worst(
            h, [&](int row) { return double(qRed(picture.pixel(w / 2, row))); },
            [&](int row) { return 0.7 * (h - row - 0.5) / h; }, "row", "red");
        QVERIFY2(worstRow <= 2.0, qPrintable(rowReport));
        const auto [worstColumn, columnReport] = worst(
            w, [&](int column) { return double(qGreen(picture.pixel(column, h / 2))); },
            [&](int column) { return (column + 0.5) / w; }, "column", "green");
        QVERIFY2(worstColumn <= 2.0, qPrintable(columnReport));
    }

    // The processor's picture is the one OpenGL draws: the same fire held still, drawn both ways
    // on surfaces of the same size, differs by rounding only, also where the flame reaches
    // (drawn) and ends (left black), at the wrapped edges, and squeezed below the texture's size.
    void bothRenderersShowTheSamePicture_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << QSize(640, 400);
        QTest::newRow("portrait") << QSize(300, 640);
        QTest::newRow("smaller than the texture") << QSize(230, 150);
    }

    void bothRenderersShowTheSamePicture() {
        QFETCH(QSize, size);
        TFlame2D burnt;
        burnt.SetTransparent(true);
        burnt.SelectFlameColor(4);
        for (int step = 0; step < 400; ++step) {
            burnt.GenerateFlame();
        }
        QImage pictures[2];
        for (int i = 0; i < 2; ++i) {
            start(kRenderers[i].first);
            normalWindow(size);
            QCOMPARE(surface()->DrawsWithCpu(), kRenderers[i].first == TRenderer::Cpu);
            TOpenGLControl* control = surface();
            control->OnPaint = [this, &burnt](QObject*) {
                for (int32_t row = 0; row < burnt.Height(); ++row) {
                    std::copy_n(burnt.GetScanLine(row), burnt.Width(), flame().GetScanLine(row));
                }
                flame().FPalette = burnt.FPalette;
                FormSettingsProbe::drawStill(*m_form);
                ++m_paints;
            };
            pictures[i] = nextPresented().convertToFormat(QImage::Format_RGB32);
            control->OnPaint = [this](QObject*) { ++m_paints; };
        }
        QCOMPARE(pictures[1].size(), pictures[0].size());
        int largest = 0;
        int64_t off = 0;
        int64_t lit = 0;
        QPoint worstAt;
        for (int y = 0; y < pictures[0].height(); ++y) {
            for (int x = 0; x < pictures[0].width(); ++x) {
                const QRgb a = pictures[0].pixel(x, y);
                const QRgb b = pictures[1].pixel(x, y);
                const int d =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                if (d > largest) {
                    largest = d;
                    worstAt = QPoint(x, y);
                }
                off += d > 1 ? 1 : 0;
                lit += (a & 0xFFFFFFu) != 0 ? 1 : 0;
            }
        }
        const QString report = QStringLiteral("largest difference %1 at (%2, %3), %4 pixels off "
                                              "by more than 1, %5 lit")
                                   .arg(largest)
                                   .arg(worstAt.x())
                                   .arg(worstAt.y())
                                   .arg(off)
                                   .arg(lit);
        qInfo("%s", qPrintable(report));
        // The fire has to be in the picture for the comparison to mean anything.
        QVERIFY2(lit > int64_t{pictures[0].width()} * pictures[0].height() / 4, qPrintable(report));
        QVERIFY2(largest <= 3, qPrintable(report));
        QVERIFY2(off * 1000 <= int64_t{pictures[0].width()} * pictures[0].height(),
                 qPrintable(report));
    }

    void idleLoopRunsInsideAModalDialog() {
        int paintsInside = -1;
        QTimer::singleShot(0, m_form.get(), [&] {
            QDialog dialog(m_form.get());
            QTimer::singleShot(500, &dialog, &QDialog::accept);
            const int before = m_paints;
            dialog.exec();
            paintsInside = m_paints - before;
        });
        QTRY_VERIFY_WITH_TIMEOUT(paintsInside >= 0, kWindowWaitMs);
        QVERIFY2(paintsInside >= 3, qPrintable(QString::number(paintsInside)));
    }

    // A minimized window draws nothing and its frame loop rests; the first frame afterwards
    // carries the whole time it stood still.
    void minimizedWindowStandsStill() {
        m_form->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(!surface()->isExposed(), kWindowWaitMs);
        QTest::qWait(50);
        const int paints = m_paints;
        const uint64_t steps = flame().StepCount();
        QTest::qWait(600);
        QCOMPARE(m_paints, paints);
        QCOMPARE(flame().StepCount(), steps);
        QVERIFY(!FormSettingsProbe::idleTimer(*m_form).isActive());

        m_resumeAt = paints + 1;
        m_form->showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(m_paints > paints + 5, kWindowWaitMs);
        QVERIFY2(m_resumeDifference >= 650, qPrintable(QString::number(m_resumeDifference)));
    }

    // However fast frames could be drawn, no more are shown than the screen shows, and between
    // frames the loop sleeps instead of going round and round.
    void framesFollowTheScreensRefreshRate() {
        smallWindow();
        int wakeUps = 0;
        connect(&FormSettingsProbe::idleTimer(*m_form), &QTimer::timeout, m_form.get(),
                [&] { ++wakeUps; });
        const auto [frames, seconds] = framesDuring(1000);
        QVERIFY2(frames <= refreshRate() * seconds + 2, qPrintable(QString::number(frames)));
        QVERIFY2(wakeUps <= 6 * frames + 20,
                 qPrintable(QStringLiteral("%1 wake-ups, %2 frames").arg(wakeUps).arg(frames)));
    }

    void maxFpsCapsTheRate() {
        smallWindow();
        FormSettingsProbe::setMaxFps(*m_form, 20);
        const auto [frames, seconds] = framesDuring(1000);
        QVERIFY2(frames <= 20 * seconds + 2, qPrintable(QString::number(frames)));
    }

    // With no limit every frame is due as soon as the one before it is shown: the loop never
    // sleeps.
    void maxFpsZeroNeverWaits() {
        smallWindow();
        FormSettingsProbe::setMaxFps(*m_form, 0);
        std::vector<qint64> waits;
        m_watch = [&] {
            waits.push_back(surface()->FrameWait().count());
            QTimer::singleShot(0, m_form.get(), [&] {
                waits.push_back(FormSettingsProbe::idleTimer(*m_form).interval());
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(waits.size() >= 60, kWindowWaitMs);
        m_watch = nullptr;
        QCOMPARE(std::count(waits.begin(), waits.end(), 0), qsizetype(waits.size()));
    }

    // Where the swap waits for the display, the swap sets the pace and the loop waits no more:
    // waiting as well could only make frames miss their refresh.
    void swapThatWaitsForTheDisplaySetsThePace() {
        smallWindow();
        TOpenGLControl* control = surface();
        // A display a little faster than its screen says: the pacer's own schedule would lag.
        const std::chrono::nanoseconds period(std::llround(1e9 / (refreshRate() * 1.01)));
        const auto swap = control->SetSwapFunction({});
        control->SetSwapFunction([swap, period] {
            swap();
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::this_thread::sleep_until(
                std::chrono::steady_clock::time_point((now / period + 1) * period));
        });
        QTRY_VERIFY_WITH_TIMEOUT(control->SwapPaces(), kWindowWaitMs);
        std::vector<std::chrono::nanoseconds> waits;
        m_watch = [&] { waits.push_back(control->FrameWait()); };
        QTRY_VERIFY_WITH_TIMEOUT(waits.size() >= 30, kWindowWaitMs);
        m_watch = nullptr;
        QVERIFY(std::all_of(waits.begin(), waits.end(),
                            [](std::chrono::nanoseconds Each) { return Each.count() == 0; }));
    }

    // Keys released while the pointer rests on the fire reach the main window, not the surface.
    void keysOverTheFireReachTheMainWindow() {
        KeyWatcher watcher(m_form.get());
        qApp->installEventFilter(&watcher);
        const QString window = QString::number(surface()->winId());
        QVERIFY(xdotool({"mousemove", "--window", window, "50", "50"}));
        QVERIFY(xdotool({"click", "1"}));
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.toForm >= 1, kWindowWaitMs);
        QCOMPARE(watcher.toSurface, 0);
        qApp->removeEventFilter(&watcher);
    }

private:
    // Counts Esc releases delivered to the main window's widgets and to the surface.
    struct KeyWatcher : QObject {
        explicit KeyWatcher(TFormSettings* form) : m_form(form) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::KeyRelease &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                auto* widget = qobject_cast<QWidget*>(watched);
                if (widget == m_form || m_form->isAncestorOf(widget)) {
                    ++toForm;
                } else if (watched == FormSettingsProbe::surface(*m_form)) {
                    ++toSurface;
                }
            }
            return false;
        }
        TFormSettings* m_form;
        int toForm = 0;
        int toSurface = 0;
    };

    struct FirstFrame {
        QImage picture;
        int32_t difference = -1;
        uint64_t steps = 0;
    };

    // What the X server shows of the surface now.
    QImage presented() const {
        TOpenGLControl* control = surface();
        return control->screen()->grabWindow(control->winId()).toImage();
    }

    // The picture after two more frames, so that a frame already under way does not count.
    QImage nextPresented() {
        const int target = m_paints + 2;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(m_paints >= target, kWindowWaitMs); }();
        return presented();
    }

    // What the screen the window is on shows per second.
    double refreshRate() const {
        const double hz = surface()->screen()->refreshRate();
        return hz > 0.0 ? hz : 60.0;
    }

    // A small window, whose frames take a software renderer little time.
    void smallWindow() {
        normalWindow(QSize(400, 300));
        QTest::qWait(200);
    }

    // The window in its normal state at Size, as the X server has it. Qt records a new state or
    // size at once, but the window manager applies it later: a busy one may still be taking the
    // window out of maximized, to its normal 800 x 633, after Qt already reports Size, and a size
    // asked for while the window was still maximized may be lost. So the size is asked for again
    // until the server has it.
    void normalWindow(QSize Size) {
        m_form->showNormal();
        const auto serverSize = [this] {
            xcb_connection_t* connection = X11Connection();
            const auto window = static_cast<xcb_window_t>(m_form->winId());
            xcb_get_geometry_reply_t* reply =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
            const QSize size = reply != nullptr ? QSize(reply->width, reply->height) : QSize();
            std::free(reply);
            return size;
        };
        m_form->resize(Size);
        for (int second = 0; second < 20; ++second) {
            if (QTest::qWaitFor([&] { return serverSize() == Size; }, 1000)) {
                break;
            }
            m_form->resize(Size);
        }
        QCOMPARE(serverSize(), Size);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->size(), Size, kWindowWaitMs);
    }

    // The frames shown while the event loop runs for about Milliseconds, and how many seconds it
    // really ran.
    std::pair<int, double> framesDuring(int Milliseconds) {
        const int paints = m_paints;
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(Milliseconds);
        return {m_paints - paints, static_cast<double>(clock.elapsed()) / 1000.0};
    }

    void fillPalette(QColor colour) {
        std::fill(flame().FPalette.begin(), flame().FPalette.end(),
                  GLBGRA(colour.red(), colour.green(), colour.blue(), colour.alpha()));
    }

    TOpenGLControl* surface() const { return FormSettingsProbe::surface(*m_form); }
    TFlame2D& flame() const { return FormSettingsProbe::flame(*m_form); }

    std::unique_ptr<TFormSettings> m_form;
    int m_paints = 0;
    // The frame whose time difference is kept: the first one after the loop rested.
    int m_resumeAt = -1;
    int32_t m_resumeDifference = -1;
    std::function<void()> m_watch;
    FirstFrame m_first;
};

QTEST_MAIN(FormSettingsTest)
#include "form_settings_test.moc"
