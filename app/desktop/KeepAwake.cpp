// SPDX-License-Identifier: MIT
// Holding off the screen saver: each mechanism in turn.
#include "KeepAwake.h"

#include "Log.h"
#include "ScreenSaverX11.h"

#include <QGuiApplication>
#include <QStringList>
#include <QWindow>

namespace {

// The window as the desktop portal names it: an X window by its id; a Wayland surface would need
// a handle exported for it, and none is the portal's answer for a window it need not find.
QString PortalWindow(const QWindow* Window) {
    if (Window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    return QStringLiteral("x11:") + QString::number(Window->winId(), 16);
}

} // namespace

TKeepAwake::TKeepAwake() {
    m_portal.OnAnswer = [this] { Report(); };
    m_bus.OnAnswer = [this] { Report(); };
}

TKeepAwake::~TKeepAwake() {
    Release();
}

void TKeepAwake::Hold(QWindow* Window) {
    if (m_holding) {
        return;
    }
    m_holding = true;
    m_portal.Inhibit(PortalWindow(Window));
    m_bus.Inhibit({});
    m_x11 = SuspendX11ScreenSaver(true);
    m_compositor = m_wayland.Inhibit(Window);
    Report();
}

void TKeepAwake::Release() {
    if (!m_holding) {
        return;
    }
    m_holding = false;
    SuspendX11ScreenSaver(false);
    m_portal.UnInhibit();
    m_bus.UnInhibit();
    m_wayland.UnInhibit();
}

void TKeepAwake::Report() {
    const std::optional<bool> portal = m_portal.Held();
    const std::optional<bool> bus = m_bus.Held();
    if (!m_holding || !portal || !bus) {
        return;
    }
    QStringList holding;
    if (*portal) {
        holding << QString::fromLatin1(m_portal.Name());
    }
    if (*bus) {
        holding << QString::fromLatin1(m_bus.Name());
    }
    if (m_compositor) {
        holding << QStringLiteral("the compositor's idle inhibitor");
    }
    if (m_x11) {
        holding << QStringLiteral("the X server's screen saver");
    }
    const QString said = holding.isEmpty()
                             ? QStringLiteral("nothing in this session keeps the screen awake")
                             : QStringLiteral("the screen is kept awake through ") +
                                   holding.join(QStringLiteral(", "));
    if (said != m_reported) {
        m_reported = said;
        qCInfo(CindrovaLog, "%s", qPrintable(said));
    }
}
