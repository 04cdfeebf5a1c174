// SPDX-License-Identifier: MIT
// The main window's life: its creation (with the hooks that follow its activation), the
// idle-driven frame loop and its paint, and its destruction.
#include "FSettings.h"

#include "Fire.h"
#include "KeepAwake.h"
#include "OpenGLControl.h"
#include "Version.h"
#include "X11HostWindow.h"

#include <SessionProperties.h>
#include <SettingsFile.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <GL/gl.h>

#include <chrono>

// In another program's window the fire has no controls: no menu, no panels, no store, and this
// window is never shown.
TFormSettings::TFormSettings(QWidget* Parent, const TCommandLine& Options)
    : QMainWindow(Parent),
      // In another program's window the fire is silent unless asked otherwise.
      FFire(std::make_unique<TFire>(!Options.HackMode() || Options.Sound)), FOptions(Options) {
    FIdleTimer.setInterval(0);
    // A coarse timer may wake up several milliseconds late, a frame lost at 60 frames a second.
    FIdleTimer.setTimerType(Qt::PreciseTimer);
    if (FOptions.HackMode()) {
        FormCreate(this);
        RestoreFireSettings();
        ApplyCommandLine();
        return;
    }

    setWindowTitle(QString::fromLatin1(AppName));
    MainMenu = new QMenuBar(this);
    setMenuBar(MainMenu);

    // The client area keeps one pixel of space to the window's edge. The surface fills it; the
    // slider panels, stacked below the surface, take their height off it while they are shown.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    setCentralWidget(client);
    BuildMainMenu();
    BuildTrackBars();

    // The design size, centred on the screen, becomes the normal geometry that the window
    // returns to when the user restores it from maximized; it opens maximized.
    resize(800, 633);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    setWindowState(Qt::WindowMaximized);
    BindFullScreenInput();

    FormCreate(this);
    IniPropStorage = std::make_unique<TIniPropStorage>(
        settingsFilePath(QCoreApplication::applicationFilePath().toStdString()),
        std::string(FormSettingsSection), SessionProperties());
    IniPropStorage->Restore();
    ApplyCommandLine();
}

// Without a container the surface is not this window's child: it goes here, also when it never
// found the window it was meant for.
TFormSettings::~TFormSettings() {
    FormDestroy(this);
    if (FOpenGLContainer == nullptr) {
        ReleaseGLContext();
    }
}

void TFormSettings::FormCreate(QObject*) {
    // In another program's window the crackle's volume does not follow the activation of windows
    // that are not this program's.
    const bool hack = FOptions.HackMode();
    MakeGLContext(hack ? nullptr : centralWidget());
    connect(&FIdleTimer, &QTimer::timeout, this, &TFormSettings::ApplicationIdle);
    FIdleTimer.start();
    FBurnOutTimer.setSingleShot(true);
    FBurnOutTimer.setTimerType(Qt::PreciseTimer);
    connect(&FBurnOutTimer, &QTimer::timeout, this, &TFormSettings::BurnOutTick);
    if (hack) {
        return;
    }
    FKeepAwake = std::make_unique<TKeepAwake>();
    // The window's own activation events (FormSound.cpp) silence the crackle when another window
    // of the program, such as the About box, becomes the active one, and the application's state
    // covers the whole program going to the background. The application coming back with another
    // of its windows in front (the About box) leaves the crackle silent: the main window's own
    // activation brings it back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState State) {
                if (State == Qt::ApplicationActive) {
                    if (isActiveWindow()) {
                        FormActivate(qApp);
                    }
                } else {
                    FormDeactivate(qApp);
                }
            });
}

// The surface and, with its context, the texture go after this, together with the window.
void TFormSettings::FormDestroy(QObject*) {
    FIdleTimer.stop();
    FBurnOutTimer.stop();
    FKeepAwake.reset();
    FFire.reset();
    FreeTexture();
}

void TFormSettings::ApplySetting(const std::function<void(TFireSettings&)>& Change) {
    TFireSettings settings = FFire->Settings();
    Change(settings);
    FFire->Apply(settings);
}

// A fire that is out for good is drawn once more, dark, and then rests.
void TFormSettings::OnAppIdle(QObject*, bool& Done) {
    Done = FFireOut;
    OpenGLControl->Invalidate();
}

// Nothing can be shown on a surface that cannot be seen (a minimized, hidden or fully covered
// window), so rather than spin, the idle hook rests until the surface is in sight again. A handler
// that leaves Done set rests it the same way. Until the next frame is due the hook sleeps: the
// timer wakes it then, in whole milliseconds rounded up, and events are handled meanwhile.
void TFormSettings::ApplicationIdle() {
    if (OpenGLControl == nullptr || !OpenGLControl->IsSeen()) {
        FIdleTimer.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(OpenGLControl->FrameWait());
    if (wait > std::chrono::milliseconds::zero()) {
        FIdleTimer.start(wait);
        return;
    }
    if (FIdleTimer.interval() != 0) {
        FIdleTimer.start(0);
    }
    bool Done = true;
    OnAppIdle(this, Done);
    if (Done) {
        FIdleTimer.stop();
    }
}

void TFormSettings::OpenGLControlExposeChange(QObject*) {
    if (OpenGLControl->IsSeen()) {
        FIdleTimer.start(0);
    }
    UpdateKeepAwake();
}

void TFormSettings::SetMaxFps(int32_t Fps) {
    FMaxFps = Fps;
    if (OpenGLControl != nullptr) {
        OpenGLControl->SetMaxFps(Fps);
    }
}

// The quad is all there is to draw, so the surface has no depth buffer to clear or test.
void TFormSettings::OpenGLControlPaint(QObject*) {
    if (!OpenGLControl->DrawsWithCpu()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The quad faces away from the viewer; culling front faces is what lets it be drawn.
        glCullFace(GL_FRONT);
        glEnable(GL_CULL_FACE);
    }
    const auto dt = static_cast<float>(OpenGLControl->FrameDiffTimeInMSecs() / 1000.0);
    UpdateAnimation(dt);
    Render();
    OpenGLControl->SwapBuffers();
    FFire->FirstFrame();
}

void TFormSettings::UpdateAnimation(float Seconds) {
    FFire->Flame().Burning(Seconds);
    UpdateTexture();
    HideCursor(FFullScreen, Seconds);
}
