// SPDX-License-Identifier: MIT
// The fire in another program's window, as a screen saver draws it: a fire and the surface it is
// drawn on, with no main window, menu, panel or input of its own.
#pragma once

#include "CommandLine.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class QWindow;
class TBurnOutDriver;
class TFire;
class TFireSurface;
class TX11HostWindow;

class THack final {
public:
    // The fire with the settings file's settings and the command line's on top; its surface is
    // made but shown nowhere yet.
    explicit THack(const TCommandLine& Options);
    ~THack();
    THack(const THack&) = delete;
    THack& operator=(const THack&) = delete;

    // Draws the fire into the window the command line names; false when it cannot, with the
    // reason in Error unless it was already said.
    bool ShowInHostWindow(QString& Error);

private:
    friend class FormSettingsProbe;

    void HostWindowResize(QSize Size);
    void HostWindowGone(bool Unmapped);

    TCommandLine m_options;
    // Another program's window the surface is drawn into, and what follows its size and its end.
    std::unique_ptr<QWindow> m_hostWindow;
    std::unique_ptr<TX11HostWindow> m_hostWatch;
    std::unique_ptr<TFire> m_fire;
    std::unique_ptr<TFireSurface> m_surface;
    // The burn-out timer (--burn-out): a fire out for good stays dark until it is ended.
    std::unique_ptr<TBurnOutDriver> m_burnOut;
};
