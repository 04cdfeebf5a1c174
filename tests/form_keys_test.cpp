// SPDX-License-Identifier: MIT
// The keys that change the fire where it burns, on a real X display with OpenAL playing into its
// null device: each key's step and bounds, what the controls, the flame and the gain make of it,
// the focused slider keeping its arrows, the save at close, and the line over the fire that says
// what changed, drawn by either renderer and gone after its fade.
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "SchemePalettes.h"
#include "TestHome.h"
#include "WindowWait.h"
#include "Xdotool.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

// The settings a case starts from, put on the controls as the user would.
struct Start {
    int volume = 50;
    int rate = 5;
    // A colour item's name; empty for none checked.
    QString colour = QStringLiteral("MenuRed");
    bool mute = false;
};

// A key with its modifiers, as QKeyCombination::toCombined() gives it.
int combined(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeyCombination(modifiers, key).toCombined();
}

// The colour row's number by its item's name; -1 for none.
int colourOf(const QString& name) {
    for (int32_t i = 0; i < ColourCount(); ++i) {
        if (name == QLatin1String(ColourRow(i).Control.data(), ColourRow(i).Control.size())) {
            return i;
        }
    }
    return -1;
}

// Pixels near white in the band along the top of the image, where the line is drawn.
int whitePixels(const QImage& image, int band) {
    int count = 0;
    for (int y = 0; y < std::min(band, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(TRenderer)

class FormKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        m_file = UseAsHome(m_home);
        qputenv("ALSOFT_DRIVERS", "null");
    }

    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void cleanup() {
        m_form.reset();
        QFile::remove(m_file);
    }

    // Each key from a start, with what the fire then holds and the line shown over it (null for
    // none). Keys with other modifiers than the keypad's are left alone, save the volume keys.
    void keysChangeTheirSetting_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Start>("end");
        QTest::addColumn<QString>("shown");
        const Start from;
        const auto with = [&from](auto change) {
            Start s = from;
            change(s);
            return s;
        };
        const auto volume = [&](int v) { return with([v](Start& s) { s.volume = v; }); };
        const auto rate = [&](int r) { return with([r](Start& s) { s.rate = r; }); };
        const auto colour = [&](const char* c) {
            return with([c](Start& s) { s.colour = QString::fromLatin1(c); });
        };
        const auto muted = [&](int v) {
            return with([v](Start& s) {
                s.mute = true;
                s.volume = v;
            });
        };
        const int up = combined(Qt::Key_Up);
        QTest::newRow("Up") << from << QList{up} << volume(55) << "Volume 55";
        QTest::newRow("volume key up")
            << from << QList{combined(Qt::Key_VolumeUp)} << volume(55) << "Volume 55";
        QTest::newRow("Down") << from << QList{combined(Qt::Key_Down)} << volume(45) << "Volume 45";
        QTest::newRow("volume key down")
            << from << QList{combined(Qt::Key_VolumeDown)} << volume(45) << "Volume 45";
        QTest::newRow("keypad Up")
            << from << QList{combined(Qt::Key_Up, Qt::KeypadModifier)} << volume(55) << "Volume 55";
        QTest::newRow("Up clamps at the top")
            << volume(98) << QList{up} << volume(100) << "Volume 100";
        QTest::newRow("Up at the top")
            << volume(100) << QList{up, up} << volume(100) << "Volume 100";
        QTest::newRow("Down clamps at the bottom")
            << volume(3) << QList{combined(Qt::Key_Down)} << volume(1) << "Volume 1";
        QTest::newRow("Up while muted stays muted")
            << muted(50) << QList{up} << muted(55) << "Volume 55 (muted)";
        QTest::newRow("Ctrl+volume key up")
            << from << QList{combined(Qt::Key_VolumeUp, Qt::ControlModifier)} << volume(55)
            << "Volume 55";
        QTest::newRow("Ctrl+Up: nothing")
            << from << QList{combined(Qt::Key_Up, Qt::ControlModifier)} << from << QString();

        QTest::newRow("Right") << from << QList{combined(Qt::Key_Right)} << rate(6)
                               << "Burning rate 6";
        QTest::newRow("Left") << from << QList{combined(Qt::Key_Left)} << rate(4)
                              << "Burning rate 4";
        QTest::newRow("Right at the top")
            << rate(10) << QList{combined(Qt::Key_Right)} << rate(10) << "Burning rate 10";
        QTest::newRow("Left at the bottom")
            << rate(1) << QList{combined(Qt::Key_Left)} << rate(1) << "Burning rate 1";

        QTest::newRow("M") << from << QList{combined(Qt::Key_M)} << muted(50) << "Muted";
        QTest::newRow("M twice") << from << QList{combined(Qt::Key_M), combined(Qt::Key_M)} << from
                                 << "Sound on";
        QTest::newRow("mute key") << from << QList{combined(Qt::Key_VolumeMute)} << muted(50)
                                  << "Muted";
        QTest::newRow("Shift+M: nothing")
            << from << QList{combined(Qt::Key_M, Qt::ShiftModifier)} << from << QString();

        // C walks the colours in the Flame menu's order, the settings table's, and wraps.
        const int c = combined(Qt::Key_C);
        const TSettingRow& first = ColourRow(0);
        const TSettingRow& second = ColourRow(1);
        const TSettingRow& last = ColourRow(ColourCount() - 1);
        const auto caption = [](const TSettingRow& row) {
            return QString::fromLatin1(row.Caption.data(), row.Caption.size());
        };
        QTest::newRow("C: the first to the second")
            << colour(first.Control.data()) << QList{c} << colour(second.Control.data())
            << caption(second);
        QTest::newRow("C: the last wraps to the first")
            << colour(last.Control.data()) << QList{c} << colour(first.Control.data())
            << caption(first);
        QTest::newRow("C without a colour: the first")
            << colour("") << QList{c} << colour(first.Control.data()) << caption(first);
        QString fromCaption;
        for (int32_t i = 0; i < ColourCount(); ++i) {
            if (QLatin1String(ColourRow(i).Control.data(), ColourRow(i).Control.size()) ==
                from.colour) {
                fromCaption = caption(ColourRow(i));
            }
        }
        QTest::newRow("C round the colours")
            << from << QList<int>(ColourCount(), c) << from << fromCaption;
        QTest::newRow("Ctrl+C: nothing")
            << from << QList{combined(Qt::Key_C, Qt::ControlModifier)} << from << QString();
    }

    void keysChangeTheirSetting() {
        QFETCH(Start, start);
        QFETCH(QList<int>, keys);
        QFETCH(Start, end);
        QFETCH(QString, shown);
        open();
        setUp(start);
        for (const int key : keys) {
            const QKeyCombination k = QKeyCombination::fromCombined(key);
            QTest::keyClick(m_form->windowHandle(), k.key(), k.keyboardModifiers());
        }
        verifyEnd(end);
        QCOMPARE(FormSettingsProbe::onScreen(*m_form).Text(), shown);
    }

    // A held key repeats the volume's and the rate's steps; Mute and the colour change once.
    void heldKeys() {
        open();
        setUp(Start{});
        QWindow* window = m_form->windowHandle();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_M, Qt::Key_C}) {
            QTest::keyPress(window, key);
            for (int i = 0; i < 3; ++i) {
                QTest::simulateEvent(window, false, key, Qt::NoModifier, QString(), true);
                QTest::simulateEvent(window, true, key, Qt::NoModifier, QString(), true);
            }
            QTest::keyRelease(window, key);
        }
        verifyEnd(Start{.volume = 70, .rate = 9, .colour = "MenuOrange", .mute = true});
    }

    // A slider with the keyboard focus keeps its own arrows (both move a horizontal slider);
    // what it leaves, such as M, still reaches the window.
    void focusedSliderKeepsItsArrows() {
        open();
        setUp(Start{});
        action("MenuWidth")->trigger();
        auto* width = FormSettingsProbe::control<QSlider>(*m_form, "TrackBarFlameWidth");
        width->setValue(70);
        width->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(width->hasFocus(), kWindowWaitMs);
        for (const char* key : {"Right", "Right", "Up", "Left"}) {
            QVERIFY(xdotool({"key", key}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(width->value(), 72, kWindowWaitMs);
        QVERIFY(xdotool({"key", "m"}));
        QTRY_VERIFY_WITH_TIMEOUT(FormSettingsProbe::fire(*m_form).Mute, kWindowWaitMs);
        QCOMPARE(width->value(), 72);
        verifyEnd(Start{.mute = true});
        QVERIFY(FormSettingsProbe::control<QGroupBox>(*m_form, "GroupBoxFlameWidth")->isVisible());
    }

    // Real keys from the X server, the keyboard's own volume keys among them: to the window, to
    // the fire's own window once it is clicked, and in full screen.
    void realKeysWhereverTheFireIs_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("window") << "window";
        QTest::newRow("the fire, clicked") << "fire";
        QTest::newRow("full screen") << "full screen";
    }

    void realKeysWhereverTheFireIs() {
        QFETCH(QString, where);
        open();
        setUp(Start{});
        if (where == QLatin1String("fire")) {
            const QString surface = QString::number(FormSettingsProbe::surface(*m_form)->winId());
            QVERIFY(xdotool({"mousemove", "--window", surface, "60", "60"}));
            QVERIFY(xdotool({"click", "1"}));
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(),
                                      static_cast<QWindow*>(FormSettingsProbe::surface(*m_form)),
                                      kWindowWaitMs);
        } else if (where == QLatin1String("full screen")) {
            m_form->SetFullScreen(true);
            QTRY_VERIFY_WITH_TIMEOUT(m_form->windowState() & Qt::WindowFullScreen, kWindowWaitMs);
        }
        QVERIFY(xdotool({"key", "XF86AudioRaiseVolume", "XF86AudioRaiseVolume", "Down", "Right",
                         "XF86AudioMute", "c"}));
        const Start end{.volume = 55, .rate = 6, .colour = "MenuOrange", .mute = true};
        QTRY_VERIFY_WITH_TIMEOUT(FormSettingsProbe::fire(*m_form).Color == colourOf(end.colour),
                                 kWindowWaitMs);
        verifyEnd(end);
        QCOMPARE(FormSettingsProbe::onScreen(*m_form).Text(), QStringLiteral("Orange"));
        // The keys that switch full screen still do.
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_COMPARE_WITH_TIMEOUT(bool(m_form->windowState() & Qt::WindowFullScreen),
                                  where != QLatin1String("full screen"), kWindowWaitMs);
    }

    // What the keys changed is saved at close like a change made by hand.
    void savedAtClose() {
        open();
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_M, Qt::Key_Left, Qt::Key_C}) {
            QTest::keyClick(m_form->windowHandle(), key);
        }
        m_form->close();
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(file.readAll());
        for (const char* line : {"TrackBarSoundVolume_Position=90\n", "MenuMute_Checked=1\n",
                                 "TrackBarBurningRate_Position=4\n", "MenuOrange_Checked=1\n",
                                 "MenuRed_Checked=0\n"}) {
            QVERIFY2(saved.contains(QLatin1String(line)), qPrintable(saved));
        }
    }

    // Mute and the burn-out timers chosen from the menu say what they set too.
    void menuItemsShowTheirLine_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Mute") << "MenuMute"
                              << "Muted";
        QTest::newRow("15 min") << "MenuBurnOut15"
                                << "Burns out in 15 min";
        QTest::newRow("1 hour") << "MenuBurnOut60"
                                << "Burns out in 1 hour";
        QTest::newRow("Off") << "MenuBurnOutOff"
                             << "Burn out off";
    }

    void menuItemsShowTheirLine() {
        QFETCH(QString, item);
        QFETCH(QString, shown);
        open();
        action(qPrintable(item))->trigger();
        QCOMPARE(FormSettingsProbe::onScreen(*m_form).Text(), shown);
    }

    // The line shows at the top of the fire on the screen, fades, and is gone: nothing of it is
    // left on the screen or in the surface, which draws its frames as before it.
    void lineDrawnAndGone_data() {
        QTest::addColumn<TRenderer>("renderer");
        QTest::newRow("OpenGL") << TRenderer::GL;
        QTest::newRow("processor") << TRenderer::Cpu;
    }

    void lineDrawnAndGone() {
        QFETCH(TRenderer, renderer);
        TCommandLine options;
        options.Renderer = renderer;
        open(options);
        QCOMPARE(FormSettingsProbe::surface(*m_form)->DrawsWithCpu(), renderer == TRenderer::Cpu);
        const int band = 120;
        QCOMPARE(whitePixels(grabFire(), band), 0);
        QVERIFY(!FormSettingsProbe::overlayDrawn(*m_form));
        // The flame's quad is modulated with the current colour and drawn unblended: the line's
        // faded colour and its blending must not outlast it.
        int dimmedFrames = 0;
        if (renderer == TRenderer::GL) {
            FormSettingsProbe::watchFrames(*m_form, [&dimmedFrames] {
                GLfloat colour[4] = {};
                glGetFloatv(GL_CURRENT_COLOR, colour);
                const bool white = colour[0] == 1.0f && colour[1] == 1.0f && colour[2] == 1.0f &&
                                   colour[3] == 1.0f;
                dimmedFrames += white && glIsEnabled(GL_BLEND) == GL_FALSE ? 0 : 1;
            });
        }

        QTest::keyClick(m_form->windowHandle(), Qt::Key_M);
        QCOMPARE(FormSettingsProbe::onScreen(*m_form).Text(), QStringLiteral("Muted"));
        QTRY_VERIFY_WITH_TIMEOUT(whitePixels(grabFire(), band) > 50, kWindowWaitMs);
        QVERIFY(FormSettingsProbe::overlayDrawn(*m_form));

        QTRY_VERIFY_WITH_TIMEOUT(FormSettingsProbe::onScreen(*m_form).Text().isNull(),
                                 kWindowWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!FormSettingsProbe::overlayDrawn(*m_form), kWindowWaitMs);
        const int paints = m_paints;
        QTRY_VERIFY_WITH_TIMEOUT(m_paints > paints + 1, kWindowWaitMs);
        QCOMPARE(whitePixels(grabFire(), band), 0);
        QVERIFY(!FormSettingsProbe::overlayDrawn(*m_form));
        QCOMPARE(dimmedFrames, 0);
    }

    // Full for a second, then fading over half a second; gone for good after.
    void lineFadesOut() {
        auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
        TOnScreenDisplay display([&now] { return now; });
        QCOMPARE(display.Opacity(), 0.0f);
        QVERIFY(display.Text().isNull());
        display.Show(QStringLiteral("Volume 45"));
        const struct {
            int ms;
            float opacity;
        } steps[] = {{0, 1.0f}, {999, 1.0f}, {1250, 0.5f}, {1499, 0.002f}, {1500, 0.0f}};
        const auto shownAt = now;
        for (const auto& step : steps) {
            now = shownAt + std::chrono::milliseconds(step.ms);
            QCOMPARE(display.Text().isNull(), step.opacity == 0.0f);
            QVERIFY2(std::abs(display.Opacity() - step.opacity) < 0.001f,
                     qPrintable(QString::number(step.ms)));
        }
        now += std::chrono::hours(1);
        QCOMPARE(display.Opacity(), 0.0f);
        QVERIFY(display.Text().isNull());
        // Shown again, it starts over.
        display.Show(QStringLiteral("Muted"));
        QCOMPARE(display.Opacity(), 1.0f);
        QCOMPARE(display.Text(), QStringLiteral("Muted"));
    }

    // The picture is drawn for the surface's pixels: twice the pixels each way at twice the pixel
    // ratio, larger on a larger screen, and drawn again only for a new text or size.
    void pictureFollowsThePixelRatio() {
        TOnScreenDisplay display;
        display.Show(QStringLiteral("Burning rate 7"));
        const QImage one = display.Picture(QSize(1280, 800), 1.0);
        const qint64 key = one.cacheKey();
        QVERIFY(!one.isNull());
        QCOMPARE(one.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(display.Picture(QSize(1280, 800), 1.0).cacheKey(), key);
        const QImage two = display.Picture(QSize(2560, 1600), 2.0);
        QVERIFY2(std::abs(two.width() - 2 * one.width()) <= one.width() / 10,
                 qPrintable(QStringLiteral("%1 %2").arg(one.width()).arg(two.width())));
        QVERIFY(std::abs(two.height() - 2 * one.height()) <= one.height() / 10);
        const QImage large = display.Picture(QSize(3840, 2160), 1.0);
        QVERIFY(large.height() > one.height() * 3 / 2);
        QVERIFY(whitePixels(one, one.height()) > 0);
        display.Show(QStringLiteral("Muted"));
        QVERIFY(display.Picture(QSize(1280, 800), 1.0).width() < one.width());
    }

private:
    void open(const TCommandLine& options = {}) {
        m_paints = 0;
        m_form = std::make_unique<TFormSettings>(nullptr, options);
        FormSettingsProbe::watchFrames(*m_form, [this] { ++m_paints; });
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get(), kWindowWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(m_paints >= 1, kWindowWaitMs);
    }

    QAction* action(const char* name) {
        QAction* item = FormSettingsProbe::control<QAction>(*m_form, name);
        if (item == nullptr) {
            qFatal("no menu item %s", name);
        }
        return item;
    }

    QSlider* slider(const char* name) { return FormSettingsProbe::control<QSlider>(*m_form, name); }

    void setUp(const Start& start) {
        slider("TrackBarSoundVolume")->setValue(start.volume);
        slider("TrackBarBurningRate")->setValue(start.rate);
        if (start.colour.isEmpty()) {
            action("MenuRed")->setChecked(false);
        } else {
            action(qPrintable(start.colour))->setChecked(true);
        }
        action("MenuMute")->setChecked(start.mute);
    }

    // The fire, its controls, the flame and the sound all hold the end's settings.
    void verifyEnd(const Start& end) {
        const TFireSettings& fire = FormSettingsProbe::fire(*m_form);
        QCOMPARE(fire.Volume, end.volume);
        QCOMPARE(fire.Rate, end.rate);
        QCOMPARE(fire.Color, colourOf(end.colour));
        QCOMPARE(fire.Mute, end.mute);
        QCOMPARE(slider("TrackBarSoundVolume")->value(), end.volume);
        QCOMPARE(slider("TrackBarBurningRate")->value(), end.rate);
        QCOMPARE(action("MenuMute")->isChecked(), end.mute);
        for (int32_t i = 0; i < ColourCount(); ++i) {
            QCOMPARE(action(ColourRow(i).Control.data())->isChecked(), i == fire.Color);
        }
        TFlame2D rate;
        rate.SetBurningRate(end.rate);
        QCOMPARE(FormSettingsProbe::flame(*m_form).StepRate(), rate.StepRate());
        if (fire.Color >= 0) {
            QVERIFY(samePalette(FormSettingsProbe::flame(*m_form).FPalette,
                                schemePalette(ColourRow(fire.Color).Scheme)));
        }
        QCOMPARE(FormSettingsProbe::gain(*m_form), end.mute ? 0.0f : end.volume / 100.0f);
    }

    // What the screen shows of the fire's window.
    QImage grabFire() {
        TOpenGLControl* surface = FormSettingsProbe::surface(*m_form);
        const QPoint at = surface->mapToGlobal(QPoint(0, 0));
        return surface->screen()
            ->grabWindow(0, at.x(), at.y(), surface->width(), surface->height())
            .toImage();
    }

    QTemporaryDir m_home;
    QString m_file;
    std::unique_ptr<TFormSettings> m_form;
    int m_paints = 0;
};

QTEST_MAIN(FormKeysTest)
#include "form_keys_test.moc"
