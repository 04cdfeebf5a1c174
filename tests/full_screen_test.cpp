// SPDX-License-Identifier: MIT
// Full-screen mode of the main window and the pointer that hides itself in it, on a real X
// display with a window manager: the keys and the double click that switch modes, what the window
// manager makes of each mode, the pointer's countdown, and the frame loop resting while another
// window covers the fire.
#include <FAbout.h>

#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "PointerImage.h"
#include "WindowWait.h"
#include "Xdotool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window manager's view of a window's state.
QString netWmState(WId window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {"-id", QString::number(window), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

bool screenCursorHidden() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
}

// Takes every application-wide pointer off; returns how many there were.
int clearOverrideCursors() {
    int count = 0;
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
        ++count;
    }
    return count;
}

// The process's resident shared memory in bytes: the pictures it shares with the X server.
double residentSharedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssShmem:", 0) == 0) {
            return std::stod(line.substr(9)) * 1024.0;
        }
    }
    return -1.0;
}

// Every pixel of the image's one-pixel edge is black.
bool edgeIsBlack(const QImage& Image) {
    const auto black = [&Image](int X, int Y) { return (Image.pixel(X, Y) & 0xffffff) == 0; };
    for (int x = 0; x < Image.width(); ++x) {
        if (!black(x, 0) || !black(x, Image.height() - 1)) {
            return false;
        }
    }
    for (int y = 0; y < Image.height(); ++y) {
        if (!black(0, y) || !black(Image.width() - 1, y)) {
            return false;
        }
    }
    return true;
}

// The window manager and software OpenGL share two cores with other tests: give them time. A wait
// ends as soon as its condition holds, so a long limit costs nothing when all is well.
constexpr int kWait = 15000;

enum class Input { XKey, WindowKey, AutoRepeatRelease, KeyPressOnly, XDoubleClick, MenuItem };

struct CursorStep {
    bool fullScreen;
    bool frame; // a frame of the given seconds, or else a pointer movement
    float seconds;
};

} // namespace

Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(std::vector<CursorStep>)

class FullScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void init() {
        m_paints = 0;
        m_resumeAt = -1;
        m_form = std::make_unique<TFormSettings>();
        // A menu bar with a menu in it takes room, which full screen has to give to the fire.
        menuBar()->addMenu(QStringLiteral("Fire"));
        TOpenGLControl* control = FormSettingsProbe::surface(*m_form);
        FormSettingsProbe::watchFrames(*m_form, [this, control] {
            if (++m_paints == m_resumeAt) {
                m_resumeDifference = control->FrameDiffTimeInMSecs();
            }
        });
        m_form->show();
        // The window manager gives a new window the focus; asking for it as well costs nothing
        // and spares a wait on a busy machine.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get(), kWait));
        QTRY_VERIFY_WITH_TIMEOUT(m_paints >= 1, kWait);
    }

    void cleanup() {
        m_form.reset();
        clearOverrideCursors();
    }

    // Esc and F11 act when released, whatever the modifiers; a double click on the fire switches
    // too. The focus is where a user puts it: on a slider clicked inside its open panel. Each input
    // is given twice, there and back, and each must switch exactly once.
    void inputsToggleFullScreen_data() {
        QTest::addColumn<Input>("input");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("xkey");
        QTest::addColumn<bool>("toggles");
        const int none = Qt::NoModifier;
        QTest::newRow("X: Escape") << Input::XKey << 0 << none << "Escape" << true;
        QTest::newRow("X: F11") << Input::XKey << 0 << none << "F11" << true;
        QTest::newRow("X: Shift+F11") << Input::XKey << 0 << none << "shift+F11" << true;
        QTest::newRow("X: Ctrl+Escape") << Input::XKey << 0 << none << "ctrl+Escape" << true;
        // The window manager keeps Alt+Esc for itself: given to the window as the desktop would.
        QTest::newRow("Alt+Esc") << Input::WindowKey << int(Qt::Key_Escape) << int(Qt::AltModifier)
                                 << "" << true;
        QTest::newRow("Ctrl+Shift+F11")
            << Input::WindowKey << int(Qt::Key_F11) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << "" << true;
        QTest::newRow("X: double click") << Input::XDoubleClick << 0 << none << "" << true;
        QTest::newRow("menu item") << Input::MenuItem << 0 << none << "" << true;
        QTest::newRow("other key: F10") << Input::XKey << 0 << none << "F10" << false;
        QTest::newRow("other key: Return") << Input::XKey << 0 << none << "Return" << false;
        QTest::newRow("Esc pressed, not released")
            << Input::KeyPressOnly << int(Qt::Key_Escape) << none << "" << false;
        QTest::newRow("auto-repeated Esc release")
            << Input::AutoRepeatRelease << int(Qt::Key_Escape) << none << "" << false;
    }

    void inputsToggleFullScreen() {
        QFETCH(Input, input);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, xkey);
        QFETCH(bool, toggles);

        focusSliderInItsPanel();
        ToggleCounter toggles_;
        m_form->installEventFilter(&toggles_);
        QWindow* window = m_form->windowHandle();
        const auto give = [&] {
            const auto mods = Qt::KeyboardModifiers(modifiers);
            switch (input) {
            case Input::XKey:
                QVERIFY(xdotool({"key", xkey}));
                break;
            case Input::WindowKey:
                QTest::keyClick(window, Qt::Key(key), mods);
                break;
            case Input::KeyPressOnly:
                QTest::keyPress(window, Qt::Key(key), mods);
                break;
            case Input::AutoRepeatRelease:
                QTest::keyPress(window, Qt::Key(key), mods);
                QTest::simulateEvent(window, false, key, mods, QString(), true);
                QTest::simulateEvent(window, true, key, mods, QString(), true);
                break;
            case Input::MenuItem:
                action("MenuFullScreen")->trigger();
                break;
            case Input::XDoubleClick: {
                const QString surface =
                    QString::number(FormSettingsProbe::surface(*m_form)->winId());
                QVERIFY(xdotool({"mousemove", "--window", surface, "60", "60"}));
                QVERIFY(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
                break;
            }
            }
        };

        give();
        if (!toggles) {
            QTest::qWait(300);
            QCOMPARE(toggles_.count, 0);
            QVERIFY(!inFullScreen());
            verifyFramed();
            QVERIFY(m_form->windowState() & Qt::WindowMaximized);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(inFullScreen(), kWait);
        verifyFullScreen();
        QCOMPARE(toggles_.count, 1);
        give();
        QTRY_VERIFY_WITH_TIMEOUT(!inFullScreen(), kWait);
        verifyWindowed();
        QCOMPARE(toggles_.count, 2);
    }

    // One released Esc or F11 switches once wherever the focus is; a key whose press closed a
    // menu belongs to the menu and switches nothing, and so does the Esc that then leaves the
    // menu bar.
    void oneSwitchPerKeyWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("slider inside its open panel") << "slider";
        QTest::newRow("menu bar left with Esc after a menu was closed with Esc") << "menu bar";
        QTest::newRow("the fire, clicked") << "fire";
        QTest::newRow("no focused control") << "none";
    }

    void oneSwitchPerKeyWhereverTheFocusIs() {
        QFETCH(QString, focus);
        ToggleCounter toggles;
        m_form->installEventFilter(&toggles);
        if (focus == "slider") {
            focusSliderInItsPanel();
        } else if (focus == "menu bar") {
            QVERIFY(xdotool({"key", "alt"}));
            QTRY_VERIFY_WITH_TIMEOUT(menuBar()->hasFocus(), kWait);
            QVERIFY(xdotool({"key", "Down"}));
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, kWait);
            QVERIFY(xdotool({"key", "Escape"}));
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, kWait);
            QTest::qWait(300);
            QCOMPARE(toggles.count, 0);
            QVERIFY(menuBar()->hasFocus());
            QVERIFY(menuBar()->activeAction() != nullptr);
            QVERIFY(xdotool({"key", "Escape"}));
            QTRY_VERIFY_WITH_TIMEOUT(menuBar()->activeAction() == nullptr, kWait);
            QTest::qWait(300);
            QCOMPARE(toggles.count, 0);
        } else if (focus == "fire") {
            const QString surface = QString::number(FormSettingsProbe::surface(*m_form)->winId());
            QVERIFY(xdotool({"mousemove", "--window", surface, "60", "60"}));
            QVERIFY(xdotool({"click", "1"}));
            QTest::qWait(300);
        } else {
            if (QWidget* focused = QApplication::focusWidget()) {
                focused->clearFocus();
            }
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == nullptr, kWait);
        }
        QVERIFY(!inFullScreen());
        QCOMPARE(toggles.count, 0);

        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(inFullScreen(), kWait);
        verifyFullScreen();
        QCOMPARE(toggles.count, 1);
        QVERIFY(xdotool({"key", "F11"}));
        QTRY_VERIFY_WITH_TIMEOUT(!inFullScreen(), kWait);
        verifyWindowed();
        QCOMPARE(toggles.count, 2);
    }

    // Esc closes the About box; neither that Esc nor any other key given to the box switches the
    // window behind it. Once the box is gone, the keys work again.
    void aboutBoxKeepsItsKeys() {
        ToggleCounter toggles;
        m_form->installEventFilter(&toggles);
        // The box is modal: the steps run inside its loop, and the menu item returns once it is
        // closed.
        bool active = false;
        bool staysOpen = true;
        int togglesInside = -1;
        bool closedByEsc = false;
        bool backActive = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            active = QTest::qWaitFor([this] { return aboutBox()->isActiveWindow(); }, kWait);
            if (active) {
                for (const char* key : {"F11", "shift+F11", "ctrl+F11"}) {
                    xdotool({"key", key});
                    QTest::qWait(200);
                    staysOpen = staysOpen && aboutBox()->isVisible();
                }
                togglesInside = toggles.count;
                // A person lets go of the key only after the box is gone and the window is
                // active again.
                xdotool({"keydown", "Escape"});
                closedByEsc = QTest::qWaitFor([this] { return !aboutBox()->isVisible(); }, kWait);
                backActive = QTest::qWaitFor([this] { return m_form->isActiveWindow(); }, kWait);
                QTest::qWait(200);
                xdotool({"keyup", "Escape"});
            }
            aboutBox()->reject();
        });
        action("MenuAbout")->trigger();
        QVERIFY(active);
        QVERIFY(staysOpen);
        QCOMPARE(togglesInside, 0);
        QVERIFY(closedByEsc);
        QVERIFY(backActive);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWait);
        QTest::qWait(300);
        QCOMPARE(toggles.count, 0);
        QVERIFY(!inFullScreen());
        verifyFramed();

        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(inFullScreen(), kWait);
        QCOMPARE(toggles.count, 1);
    }

    // Entering full screen closes an open slider panel, from the menu item, a key or the window
    // manager's own full screen; leaving does not bring it back.
    void enteringFullScreenHidesThePanel_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("menu item") << "menu item";
        QTest::newRow("key") << "key";
        QTest::newRow("window manager") << "window manager";
    }

    void enteringFullScreenHidesThePanel() {
        QFETCH(QString, from);
        action("MenuWidth")->trigger();
        QVERIFY(FormSettingsProbe::control<QGroupBox>(*m_form, "GroupBoxFlameWidth")->isVisible());
        if (from == "menu item") {
            action("MenuFullScreen")->trigger();
        } else if (from == "key") {
            QTest::keyClick(m_form->windowHandle(), Qt::Key_Escape);
        } else {
            QCOMPARE(QProcess::execute(
                         QStringLiteral("wmctrl"),
                         {"-i", "-r", QString::number(m_form->winId()), "-b", "add,fullscreen"}),
                     0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(inFullScreen(), kWait);
        QVERIFY(!FormSettingsProbe::control<QGroupBox>(*m_form, "GroupBoxFlameWidth")->isVisible());
        verifyFullScreen();
        m_form->SetFullScreen(false);
        verifyWindowed();
        QVERIFY(!FormSettingsProbe::control<QGroupBox>(*m_form, "GroupBoxFlameWidth")->isVisible());
    }

    void settingTheCurrentModeChangesNothing_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("windowed") << false;
        QTest::newRow("full screen") << true;
    }

    void settingTheCurrentModeChangesNothing() {
        QFETCH(bool, fullScreen);
        m_form->SetFullScreen(fullScreen);
        fullScreen ? verifyFullScreen() : verifyFramed();
        const Qt::WindowStates state = m_form->windowState();
        const QRect geometry = m_form->geometry();

        EventCounter counter;
        m_form->installEventFilter(&counter);
        menuBar()->installEventFilter(&counter);
        m_form->SetFullScreen(fullScreen);
        QTest::qWait(300);
        QCOMPARE(counter.changes, 0);
        QCOMPARE(inFullScreen(), fullScreen);
        QCOMPARE(m_form->windowState(), state);
        QCOMPARE(m_form->geometry(), geometry);
        QCOMPARE(menuBar()->isVisible(), !fullScreen);
    }

    // The pointer's countdown, driven as the frames and the mouse drive it, from a given start.
    void pointerCountdown_data() {
        QTest::addColumn<bool>("startHidden");
        QTest::addColumn<float>("startCountdown");
        QTest::addColumn<std::vector<CursorStep>>("steps");
        QTest::addColumn<bool>("endHidden");
        QTest::addColumn<float>("endCountdown");
        const auto frame = [](float seconds, bool full = true) {
            return CursorStep{full, true, seconds};
        };
        const auto move = [](bool full = true) { return CursorStep{full, false, 0.0f}; };
        using Steps = std::vector<CursorStep>;

        QTest::newRow("shown, none: frame starts the countdown")
            << false << 0.0f << Steps{frame(0.02f)} << false << CursorHideSeconds;
        QTest::newRow("shown, running: frame counts down")
            << false << 3.0f << Steps{frame(0.25f)} << false << 2.75f;
        QTest::newRow("shown, run out: frame hides")
            << false << -0.01f << Steps{frame(0.02f)} << true << 0.0f;
        QTest::newRow("shown, running: move changes nothing")
            << false << 3.0f << Steps{move()} << false << 3.0f;
        QTest::newRow("shown, none: move hides at once")
            << false << 0.0f << Steps{move()} << true << 0.0f;
        QTest::newRow("shown, run out: move hides")
            << false << -0.5f << Steps{move()} << true << 0.0f;
        QTest::newRow("hidden: frames change nothing")
            << true << 0.0f << Steps{frame(0.02f), frame(1.0f), frame(7.0f)} << true << 0.0f;
        QTest::newRow("hidden: move shows, fresh countdown")
            << true << 0.0f << Steps{move()} << false << CursorHideSeconds;
        QTest::newRow("hidden, then moving and frames")
            << true << 0.0f << Steps{move(), frame(0.0f), frame(1.0f), move()} << false
            << CursorHideSeconds - 1.0f;
        QTest::newRow("windowed, hidden: frame shows, countdown kept")
            << true << 2.0f << Steps{frame(0.5f, false)} << false << 2.0f;
        QTest::newRow("windowed, hidden: move shows, countdown kept")
            << true << -1.0f << Steps{move(false)} << false << -1.0f;
        QTest::newRow("windowed: frames start no countdown")
            << false << 0.0f << Steps{frame(1.0f, false), frame(9.0f, false)} << false << 0.0f;
        QTest::newRow("landing exactly on 0 starts anew")
            << false << 0.5f << Steps{frame(0.5f), frame(0.02f)} << false << CursorHideSeconds;
        QTest::newRow("left with 2 s, back: resumes")
            << false << 2.0f << Steps{frame(3.0f, false), frame(3.0f, false), frame(1.5f)} << false
            << 0.5f;
        QTest::newRow("left with 2 s, back: hides 2 s later")
            << false << 2.0f << Steps{frame(3.0f, false), frame(1.5f), frame(0.6f), frame(0.02f)}
            << true << 0.0f;
        QTest::newRow("left run out, back: first frame hides")
            << false << -0.2f << Steps{frame(1.0f, false), frame(0.02f)} << true << 0.0f;
    }

    void pointerCountdown() {
        QFETCH(bool, startHidden);
        QFETCH(float, startCountdown);
        QFETCH(std::vector<CursorStep>, steps);
        QFETCH(bool, endHidden);
        QFETCH(float, endCountdown);

        clearOverrideCursors();
        if (startHidden) {
            QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        }
        FormSettingsProbe::cursorCountdown(*m_form) = startCountdown;
        // No event is handled until the end of the row, so the window's own frames stay out.
        const bool fullScreen = inFullScreen();
        for (const CursorStep& step : steps) {
            inFullScreen() = step.fullScreen;
            if (step.frame) {
                FormSettingsProbe::hideCursor(*m_form, inFullScreen(), step.seconds);
            } else {
                FormSettingsProbe::pointerMoved(*m_form);
            }
        }
        inFullScreen() = fullScreen;
        QCOMPARE(screenCursorHidden(), endHidden);
        QCOMPARE(FormSettingsProbe::cursorCountdown(*m_form), endCountdown);
        // The pointer was set only on a change: at most one hidden pointer is on the stack.
        QCOMPARE(clearOverrideCursors(), endHidden ? 1 : 0);
    }

    // The real pointer on the X server: gone a little after its delay into full screen, back with
    // the next movement of the mouse over the fire or the window, and shown in windowed mode.
    void pointerHidesOnTheScreen() {
        QVERIFY(xdotool({"mousemove", "400", "300"}));
        QTRY_VERIFY_WITH_TIMEOUT(pointerImage() == PointerImage::Visible, kWait);
        QElapsedTimer clock;
        clock.start();
        m_form->SetFullScreen(true);
        verifyFullScreen();
        QVERIFY(pointerImage() == PointerImage::Visible);
        QTRY_VERIFY_WITH_TIMEOUT(pointerImage() == PointerImage::Hidden, 10000);
        QVERIFY2(clock.elapsed() >= CursorHideSeconds * 1000 - 200,
                 qPrintable(QString::number(clock.elapsed())));

        QVERIFY(xdotool({"mousemove_relative", "7", "5"}));
        QTRY_VERIFY_WITH_TIMEOUT(pointerImage() == PointerImage::Visible, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(pointerImage() == PointerImage::Hidden, 10000);
        // The window's own one-pixel edge around the fire passes movements on too.
        QVERIFY(xdotool({"mousemove", "0", "0"}));
        QTRY_VERIFY_WITH_TIMEOUT(pointerImage() == PointerImage::Visible, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(pointerImage() == PointerImage::Hidden, 10000);

        m_form->SetFullScreen(false);
        QTRY_VERIFY_WITH_TIMEOUT(pointerImage() == PointerImage::Visible, kWait);
    }

    // In full screen the window shows nothing of its own but its black edge around the fire, which
    // the X server paints: beside the fire's picture the process keeps no picture of the screen's
    // size. Back in a window the window paints its menu bar again.
    void fullScreenKeepsNoPictureOfItsOwn() {
        const QRect screen = m_form->screen()->geometry();
        const double screenBytes = 4.0 * screen.width() * screen.height();
        m_form->SetFullScreen(true);
        verifyFullScreen();
        QTRY_VERIFY_WITH_TIMEOUT(edgeIsBlack(m_form->screen()->grabWindow(0).toImage()), kWait);
        const double shared = residentSharedBytes();
        QVERIFY2(shared > 0 && shared < 1.25 * screenBytes,
                 qPrintable(QStringLiteral("%1 MB shared with a screen of %2 MB")
                                .arg(shared / 1e6)
                                .arg(screenBytes / 1e6)));

        m_form->SetFullScreen(false);
        verifyWindowed();
        const auto barIsDrawn = [this] {
            const QRect bar(menuBar()->mapToGlobal(QPoint(0, 0)), menuBar()->size());
            const QImage shot = m_form->screen()
                                    ->grabWindow(0, bar.x(), bar.y(), bar.width(), bar.height())
                                    .toImage();
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    if ((shot.pixel(x, y) & 0xffffff) != 0) {
                        return true;
                    }
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(barIsDrawn(), kWait);
    }

    // Without a compositing window manager a covered window still counts as exposed; the X
    // server's visibility events let the frame loop rest anyway.
    void coveredWindowStandsStill_data() {
        QTest::addColumn<bool>("managed");
        QTest::newRow("full-screen window of another program") << true;
        QTest::newRow("window the window manager does not manage") << false;
    }

    void coveredWindowStandsStill() {
        QFETCH(bool, managed);
        TOpenGLControl* control = FormSettingsProbe::surface(*m_form);
        QWidget cover(nullptr, managed ? Qt::Window
                                       : Qt::Window | Qt::X11BypassWindowManagerHint |
                                             Qt::FramelessWindowHint);
        cover.setGeometry(m_form->screen()->geometry());
        if (managed) {
            cover.showFullScreen();
        } else {
            cover.show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&cover, kWindowWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!control->IsSeen(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!FormSettingsProbe::idleTimer(*m_form).isActive(), kWait);
        const int paints = m_paints;
        const uint64_t steps = FormSettingsProbe::flame(*m_form).StepCount();
        QTest::qWait(600);
        QCOMPARE(m_paints, paints);
        QCOMPARE(FormSettingsProbe::flame(*m_form).StepCount(), steps);

        m_resumeAt = paints + 1;
        cover.hide();
        QTRY_VERIFY_WITH_TIMEOUT(control->IsSeen(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(m_paints > paints + 5, kWait);
        QVERIFY2(m_resumeDifference >= 600, qPrintable(QString::number(m_resumeDifference)));
    }

private:
    // The About box the window opened, found among the window's own.
    TAboutBox* aboutBox() const { return FormSettingsProbe::aboutBox(*m_form); }

    // Each switch of the mode changes the window's background once.
    struct ToggleCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::PaletteChange) {
                ++count;
            }
            return false;
        }
        int count = 0;
    };

    // Flame > Width... opens the panel; a click on its slider gives the slider the focus.
    void focusSliderInItsPanel() {
        action("MenuWidth")->trigger();
        QSlider* slider = FormSettingsProbe::control<QSlider>(*m_form, "TrackBarFlameWidth");
        QTRY_VERIFY_WITH_TIMEOUT(
            slider->isVisible() &&
                FormSettingsProbe::control<QGroupBox>(*m_form, "GroupBoxFlameWidth")->isVisible(),
            kWait);
        QVERIFY(FormSettingsProbe::control<QGroupBox>(*m_form, "GroupBoxFlameWidth")
                    ->isAncestorOf(slider));
        const QPoint centre = slider->mapTo(m_form.get(), slider->rect().center());
        const QString window = QString::number(m_form->winId());
        QVERIFY(xdotool({"mousemove", "--window", window, QString::number(centre.x()),
                         QString::number(centre.y())}));
        QVERIFY(xdotool({"click", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), slider, kWait);
    }

    struct EventCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            switch (event->type()) {
            case QEvent::WindowStateChange:
            case QEvent::PaletteChange:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Resize:
                ++changes;
                break;
            default:
                break;
            }
            return false;
        }
        int changes = 0;
    };

    // Borderless and over the whole screen, black behind the fire, no menu bar, and still drawing.
    void verifyFullScreen() {
        const QRect screen = m_form->screen()->geometry();
        QTRY_VERIFY_WITH_TIMEOUT(netWmState(m_form->winId()).contains("_NET_WM_STATE_FULLSCREEN"),
                                 kWait);
        // The window manager's steps on the way may pass through other states.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->windowState() & Qt::WindowFullScreen, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->geometry(), screen, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->frameGeometry(), screen, kWait);
        QVERIFY(!menuBar()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_form->centralWidget()->geometry(), m_form->rect(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(FormSettingsProbe::surface(*m_form)->width(), screen.width() - 2,
                                  kWait);
        QCOMPARE(m_form->palette().color(QPalette::Window), QColor(Qt::black));
        verifyDrawing();
    }

    // Back from full screen: maximized again, as the window opened.
    void verifyWindowed() {
        QTRY_VERIFY_WITH_TIMEOUT(!netWmState(m_form->winId()).contains("_NET_WM_STATE_FULLSCREEN"),
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(
            netWmState(m_form->winId()).contains("_NET_WM_STATE_MAXIMIZED_HORZ"), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->windowState(), Qt::WindowMaximized, kWait);
        verifyFramed();
    }

    // A window with its frame and its menu bar, in the toolkit's own colours.
    void verifyFramed() {
        QVERIFY(!netWmState(m_form->winId()).contains("_NET_WM_STATE_FULLSCREEN"));
        QVERIFY(!(m_form->windowState() & Qt::WindowFullScreen));
        QTRY_VERIFY_WITH_TIMEOUT(m_form->frameGeometry() != m_form->geometry(), kWait);
        QVERIFY(menuBar()->isVisible());
        QVERIFY(menuBar()->height() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->centralWidget()->geometry().top() >= menuBar()->height(),
                                 kWait);
        QCOMPARE(m_form->palette().color(QPalette::Window),
                 QApplication::palette(m_form.get()).color(QPalette::Window));
        verifyDrawing();
    }

    void verifyDrawing() {
        const int paints = m_paints;
        QTRY_VERIFY_WITH_TIMEOUT(m_paints > paints + 2, kWait);
    }

    QMenuBar* menuBar() { return FormSettingsProbe::menuBar(*m_form); }
    QAction* action(const char* name) { return FormSettingsProbe::control<QAction>(*m_form, name); }
    bool& inFullScreen() { return FormSettingsProbe::fullScreen(*m_form); }

    std::unique_ptr<TFormSettings> m_form;
    int m_paints = 0;
    int m_resumeAt = -1;
    int32_t m_resumeDifference = -1;
};

QTEST_MAIN(FullScreenTest)
#include "full_screen_test.moc"
