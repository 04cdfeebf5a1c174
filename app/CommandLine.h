// SPDX-License-Identifier: MIT
// The command line's options, and its parsing into them or into an exit with a message.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

// How the fire reaches the screen: with OpenGL, with the CPU, or with the CPU only where OpenGL
// itself runs in software.
enum class TRenderer { Auto, GL, Cpu };

// What the command line asks for. Without options every field keeps its default and the program
// opens its window as it always has.
struct TCommandLine {
    bool FullScreen = false;
    // The X window to draw the fire into: --window-id, or under --root the screen saver's window.
    std::optional<uint32_t> WindowId;
    // --root with no screen saver's window named: the fire goes into the screen's root window.
    bool RootWindow = false;
    bool Sound = false;
    // The fire's settings given, by their controls' names: a slider's position, or 1 for the
    // colour chosen. Each one overrides the settings file.
    std::map<std::string, int32_t> Settings;
    // Frames per second at most; 0 leaves the frames unpaced.
    std::optional<int32_t> MaxFps;
    TRenderer Renderer = TRenderer::Auto;
    // Minutes until the fire burns out and the program ends (in another window: goes dark).
    std::optional<int32_t> BurnOut;
    // While the fire is watched in full screen, the screen saver and screen blanking are held off
    // unless this is cleared.
    bool KeepAwake = true;

    // The fire is drawn into a window that belongs to someone else.
    bool HackMode() const { return WindowId.has_value() || RootWindow; }
};

// The program ends before it opens anything: Text goes to stdout with status 0 (--help,
// --version) and to stderr otherwise.
struct TCommandLineExit {
    int Status = 0;
    QString Text;
};

// Arguments include the program's own name first. SaverWindow is the value of the environment
// variable XSCREENSAVER_WINDOW, empty when it is not set.
std::variant<TCommandLine, TCommandLineExit> ParseCommandLine(const QStringList& Arguments,
                                                              const QString& SaverWindow);

struct TFireSettings;

// The fire's settings the command line gives put over Settings, each as its control takes it (a
// slider clamped, a colour chosen alone, a check mark set): the one way the main window and the
// fire in another program's window apply them.
void ApplyCommandLine(const TCommandLine& Options, TFireSettings& Settings);

// A window id as X prints them, decimal or 0x hex; nothing for anything else or for 0.
std::optional<uint32_t> ParseWindowId(const QString& Text);
