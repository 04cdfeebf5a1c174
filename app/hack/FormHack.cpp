// SPDX-License-Identifier: MIT
// The fire inside another program's window, as a screen saver draws it: no menu, no panels and
// no input of its own. The settings file gives the flame's look and is never written.
#include "FSettings.h"

#include "Fire.h"
#include "FireSurface.h"
#include "Latin1.h"
#include "OpenGLControl.h"
#include "X11Connection.h"
#include "X11HelperWindows.h"
#include "X11HostWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSlider>

#include <cstdio>

// The settings given override what the settings file restored, in the order of their rows. In the
// window they go through the controls, which hand them to the fire; without controls they go to
// the fire the way the controls would take them.
void TFormSettings::ApplyCommandLine() {
    TFireSettings settings = FFire->Settings();
    int32_t colour = 0;
    for (const TSettingRow& row : FireSettingRows) {
        const auto given = FOptions.Settings.find(std::string(row.Control));
        if (given != FOptions.Settings.end()) {
            if (!FOptions.HackMode()) {
                if (row.Kind == TSettingKind::Slider) {
                    findChild<QSlider*>(Latin1(row.Control))->setValue(given->second);
                } else {
                    findChild<QAction*>(Latin1(row.Control))->setChecked(given->second != 0);
                }
            } else if (row.Kind == TSettingKind::Slider) {
                SetSliderValue(settings, row, given->second);
            } else if (row.Kind == TSettingKind::Colour) {
                settings.Color = colour;
            } else {
                settings.*row.Flag = given->second != 0;
            }
        }
        colour += row.Kind == TSettingKind::Colour ? 1 : 0;
    }
    if (FOptions.HackMode()) {
        FFire->Apply(settings);
    }
    if (FOptions.MaxFps) {
        SetMaxFps(*FOptions.MaxFps);
    }
    if (FOptions.BurnOut) {
        StartBurnOut(*FOptions.BurnOut);
    }
}

bool TFormSettings::ShowInHostWindow(QString& Error) {
    if (X11Connection() == nullptr) {
        Error = QStringLiteral("drawing into another window needs X11, and this display is %1")
                    .arg(QGuiApplication::platformName());
        return false;
    }
    // The root window named by its id is drawn on as --root draws on it.
    const uint32_t root = TX11HostWindow::RootWindow();
    const bool onRoot = FOptions.RootWindow || FOptions.WindowId == root;
    const uint32_t window = onRoot ? root : FOptions.WindowId.value_or(0);
    // The surface inside an unmapped window stays mapped yet cannot be seen, and the X server
    // tells it nothing: unmapping it as well stops the frames as a hidden window does.
    FHostWatch = std::make_unique<TX11HostWindow>(
        [this](QSize Size) { HostWindowResize(Size); },
        [this](bool Mapped) { OpenGLControl->setVisible(Mapped); }, [this] { HostWindowGone(); });
    const QSize size = FHostWatch->Follow(window, Error);
    if (size.isEmpty()) {
        return false;
    }
    FHostWindow.reset(QWindow::fromWinId(window));
    OpenGLControl->setParent(FHostWindow.get());
    // On the root window the surface is a top-level window of its own: the window manager must
    // not frame it, and it stays below every other window, as a desktop background does.
    if (onRoot) {
        OpenGLControl->setFlag(Qt::BypassWindowManagerHint);
    }
    HostWindowResize(size);
    OpenGLControl->show();
    if (onRoot) {
        OpenGLControl->lower();
    }
    // The X server may still refuse the surface a place in the window (a visual it cannot hold),
    // the fire drawn with OpenGL needs a context on it, and one drawn by the processor pixels it
    // can paint (not 8-bit colour): any of these would leave the window as it was.
    if (!TX11HostWindow::IsChildOf(static_cast<uint32_t>(OpenGLControl->winId()), window)) {
        Error = QStringLiteral("the X server would not put a drawing surface into window 0x%1")
                    .arg(window, 0, 16);
        return false;
    }
    // The surface has said why on its own.
    if (OpenGLControl->DrawsWithCpu() ? !OpenGLControl->CanPresent()
                                      : !OpenGLControl->MakeCurrent()) {
        return false;
    }
    FormShow(this);
    DestroyHelperWindows();
    return true;
}

void TFormSettings::HostWindowResize(QSize Size) {
    const qreal ratio = OpenGLControl->devicePixelRatio();
    OpenGLControl->setGeometry(0, 0, qRound(Size.width() / ratio), qRound(Size.height() / ratio));
}

void TFormSettings::HostWindowGone() {
    FSurface->Stop();
    std::fprintf(stderr, "%s: the window the fire was drawn into has gone away\n",
                 qPrintable(QFileInfo(QCoreApplication::arguments().constFirst()).fileName()));
    QCoreApplication::exit(1);
}
