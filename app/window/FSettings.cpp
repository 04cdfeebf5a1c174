// SPDX-License-Identifier: MIT
// The main window's life: its creation (with the hooks that follow its activation and the
// surface's frame loop started), and its destruction.
#include "FSettings.h"

#include "BurnOutDriver.h"
#include "Fire.h"
#include "FireKeys.h"
#include "FireSettingsFile.h"
#include "FireSurface.h"
#include "FullScreen.h"
#include "KeepAwake.h"
#include "OnScreenDisplay.h"
#include "OpenGLControl.h"
#include "Version.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

// The fire in the main window is heard (SoundWanted).
TFormSettings::TFormSettings(QWidget* Parent, const TCommandLine& Options)
    : QMainWindow(Parent), FFire(std::make_unique<TFire>(true)),
      FFullScreenMode(std::make_unique<TFullScreen>(*this)), FOptions(Options) {
    FFullScreenMode->OnChange = [this](bool FullScreen) { FollowFullScreen(FullScreen); };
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
    FKeys = std::make_unique<TFireKeys>(FControls, *MenuColors,
                                        [this](const QString& Text) { ShowOnScreen(Text); });

    // The design size, centred on the screen, becomes the normal geometry that the window
    // returns to when the user restores it from maximized; it opens maximized.
    resize(800, 633);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    setWindowState(Qt::WindowMaximized);
    BindFullScreenInput();

    FormCreate(this);
    RestoreSettings();
}

// The surface goes after FormDestroy, with its container where it has one.
TFormSettings::~TFormSettings() {
    FormDestroy(this);
    ReleaseGLContext();
}

void TFormSettings::FormCreate(QObject*) {
    FOnScreenDisplay = std::make_unique<TOnScreenDisplay>();
    MakeGLContext(centralWidget());
    FSurface->Start();
    FBurnOut = std::make_unique<TBurnOutDriver>(*FFire);
    // The menu's title counts the time left down by the second.
    FBurnOut->LongestStep = std::chrono::seconds(1);
    FBurnOut->Heard = [this] { return isActiveWindow(); };
    FBurnOut->OnTick = [this](TBurnOut::TPhase Phase) { BurnOutTick(Phase); };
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

// The surface's window and, with its context, the texture go after this.
void TFormSettings::FormDestroy(QObject*) {
    FSurface->Stop();
    FBurnOut.reset();
    FKeepAwake.reset();
    FSurface->FreeTexture();
    FFire.reset();
}

void TFormSettings::ApplySetting(const std::function<void(TFireSettings&)>& Change) {
    TFireSettings settings = FFire->Settings();
    Change(settings);
    FFire->Apply(settings);
}

void TFormSettings::SetMaxFps(int32_t Fps) {
    FMaxFps = Fps;
    if (OpenGLControl != nullptr) {
        OpenGLControl->SetMaxFps(Fps);
    }
}
