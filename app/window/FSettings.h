// SPDX-License-Identifier: MIT
// The main window's class, TFormSettings; its operations are spread over the Form*.cpp files.
#pragma once

#include "BurnOut.h"
#include "CommandLine.h"
#include "SettingControls.h"

#include <FireSettings.h>

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QGroupBox;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMouseEvent;
class TBurnOutDriver;
class TFire;
class TFireKeys;
class TKeyPreview;
class TFireSettingsFile;
class TFireSurface;
class TFullScreen;
class TOpenGLControl;
class TKeepAwake;
class TOnScreenDisplay;

// The main window: a host of the fire and of the surface it is drawn on (the surface runs the
// frame loop). It wires its menus, panels and keys to them through parts of its own: the controls
// by their rows (TSettingControls), full screen (TFullScreen), the keys (TFireKeys), the
// burn-out timer (TBurnOutDriver) and the settings file (TFireSettingsFile).
class TFormSettings final : public QMainWindow {
    Q_OBJECT

public:
    // Options given on the command line override the settings file.
    explicit TFormSettings(QWidget* Parent = nullptr, const TCommandLine& Options = {});
    ~TFormSettings() override;

    // Asks for full screen, or for the state the window had before it.
    void SetFullScreen(bool Value);
    // Whether the surface, shown, can draw the fire at all; false said once on stderr.
    bool SurfaceCanDraw();

private:
    friend class FormSettingsProbe;

    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    void MakeGLContext(QWidget* AParent);
    void ReleaseGLContext();

    void FormActivate(QObject* Sender);
    void FormDeactivate(QObject* Sender);

    void FormShow(QObject* Sender);
    void MenuClick(QObject* Sender);
    void HideTrackBars();

    void OnFullScreenClick(QObject* Sender);
    void FormKeyUp(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift);
    // The keys that change the fire where it burns (volume, mute, burning rate, colour), given
    // only what the focused control leaves; true when the key was one of them.
    bool FormKeyDown(QObject* Sender, QKeyEvent* Event);
    // Whether a menu is open or the menu bar has the keyboard: the keys are the menu's then.
    bool MenuHasKeys() const;
    void FormMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
    void HideCursor(bool Tick, float Seconds);

    QString GetGLInfo();

    // At most Fps frames per second; 0 draws as many as the machine can. Until this is called the
    // window draws as many as its screen shows.
    void SetMaxFps(int32_t Fps);
    // The fire burns out Minutes from now; 0 lets it burn on. Either way it burns at once as set.
    void StartBurnOut(int32_t Minutes);

    void BindFullScreenInput();
    // What the window's own parts do as full screen comes or goes: the menu bar and the panels.
    void FollowFullScreen(bool FullScreen);

    void BuildMainMenu();
    void BuildTrackBars();
    // The panel that the menu item Sender opens; none for other items.
    QGroupBox* TrackBarPanel(QObject* Sender);
    // A control's change handed to the fire: Change sets the control's value in a copy of the
    // settings in force, which the fire then applies.
    void ApplySetting(const std::function<void(TFireSettings&)>& Change);
    // The settings file, then the command line, read into the fire and shown on the controls.
    void RestoreSettings();
    void BurnOutTick(TBurnOut::TPhase Phase);
    void UpdateKeepAwake();
    // Text shown over the fire for a moment (not in another program's window: no window there).
    void ShowOnScreen(const QString& Text);

    QMenuBar* MainMenu = nullptr;
    QMenu* MenuFiles = nullptr;
    QAction* MenuQuit = nullptr;
    QMenu* MenuView = nullptr;
    QAction* MenuFullScreen = nullptr;
    QAction* MenuKeepAwake = nullptr;
    QMenu* MenuFlame = nullptr;
    QAction* MenuItem1 = nullptr;
    // The colour items, one per colour row: checking one unchecks the others.
    QActionGroup* MenuColors = nullptr;
    QAction* MenuItem3 = nullptr;
    // Flame > Burn Out: Off and the timers, one checked at a time; its title shows the time left.
    QMenu* MenuBurnOut = nullptr;
    QActionGroup* MenuBurnOutTimes = nullptr;
    QMenu* MenuSound = nullptr;
    QAction* MenuMute = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* MenuWebSite = nullptr;
    QAction* MenuContactUs = nullptr;
    QAction* MenuItem2 = nullptr;
    QAction* MenuAbout = nullptr;

    // One per slider row, in table order.
    std::vector<QGroupBox*> FTrackBarPanels;
    // The controls of the fire's settings, by their rows.
    TSettingControls FControls;

    // The flame and its sound, with the settings in force; made with the window, released by
    // FormDestroy.
    std::unique_ptr<TFire> FFire;
    // The fire's settings kept between runs.
    std::unique_ptr<TFireSettingsFile> FSettingsFile;
    // The settings are written at the first close only.
    bool FSettingsSaved = false;

    // What a key or a menu item just changed, over the fire; it outlives the surface that draws it.
    std::unique_ptr<TOnScreenDisplay> FOnScreenDisplay;
    // The surface the fire is drawn on, with its frame loop; OpenGLControl is its window.
    std::unique_ptr<TFireSurface> FSurface;
    TOpenGLControl* OpenGLControl = nullptr;
    // Full screen and the pointer hidden in it.
    std::unique_ptr<TFullScreen> FFullScreenMode;
    std::unique_ptr<TFireKeys> FKeys;
    // The window's keys seen before its controls get them; owned by the window.
    TKeyPreview* FKeyPreview = nullptr;

    // The widget that holds the surface's native window in the client area.
    QWidget* FOpenGLContainer = nullptr;
    int32_t FMaxFps = -1;

    TCommandLine FOptions;

    // The burn-out timer, which follows its clock whether or not frames are drawn.
    std::unique_ptr<TBurnOutDriver> FBurnOut;
    std::unique_ptr<TKeepAwake> FKeepAwake;
};
