// SPDX-License-Identifier: MIT
// TDBusScreenSaver: the session's screen saver asked through org.freedesktop.ScreenSaver.
#pragma once

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>

#include <cstdint>
#include <optional>

// Asks the session's screen saver, on the session bus, not to start. The call is answered with a
// cookie that ends the request; it does not wait for the answer, and one that comes after
// UnInhibit is ended at once. Ending, it waits (within a bound) for an answer still on its way and
// for its UnInhibit to be taken. Without a session bus or such a service nothing happens.
class TDBusScreenSaver final : public QObject {
public:
    ~TDBusScreenSaver() override;

    void Inhibit();
    void UnInhibit();

private:
    void Answered(std::optional<uint32_t> Cookie);
    QDBusMessage UnInhibitCall() const;

    bool m_wanted = false;
    std::optional<QDBusPendingCall> m_asking;
    std::optional<uint32_t> m_cookie;
    bool m_warned = false;
};
