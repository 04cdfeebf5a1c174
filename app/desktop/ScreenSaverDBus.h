// SPDX-License-Identifier: MIT
// TDBusScreenSaver: the session's screen saver asked through a service on the session bus.
#pragma once

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>

// A service on the session bus that keeps the screen awake: the call that asks it (given the
// window's identifier, as the desktop portal names windows), and the one that ends the request,
// given the first call's answer (a cookie, a request's path).
struct TBusScreenSaverService {
    const char* Name; // as the log names it
    QDBusMessage (*Ask)(const QString& Window);
    QDBusMessage (*End)(const QVariant& Answer);
};

// org.freedesktop.ScreenSaver: the screen saver's own service (gnome-settings-daemon's proxy,
// KDE's screen locker, xscreensaver-systemd).
extern const TBusScreenSaverService FreedesktopScreenSaver;
// org.freedesktop.portal.Inhibit: the desktop portal, which hands the request to the desktop's
// own session or power manager, and the one way out of a sandbox.
extern const TBusScreenSaverService DesktopPortal;

// Asks one such service not to let the screen blank. The call does not wait for the answer, and
// one that comes after UnInhibit is ended at once. Ending, it waits (within a bound) for an answer
// still on its way and for its end to be taken. Without a session bus or the service nothing
// happens.
class TDBusScreenSaver final : public QObject {
public:
    explicit TDBusScreenSaver(const TBusScreenSaverService& Service) : m_service(Service) {}
    ~TDBusScreenSaver() override;

    void Inhibit(const QString& Window);
    void UnInhibit();

    // Whether the service has taken the request; none while its answer is on its way.
    std::optional<bool> Held() const;
    const char* Name() const { return m_service.Name; }
    // Called with each answer to Inhibit.
    std::function<void()> OnAnswer;

private:
    void Answered(std::optional<QVariant> Answer);

    const TBusScreenSaverService& m_service;
    bool m_wanted = false;
    bool m_answered = false;
    std::optional<QDBusPendingCall> m_asking;
    std::optional<QVariant> m_answer;
    bool m_warned = false;
};
