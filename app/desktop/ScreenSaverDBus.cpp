// SPDX-License-Identifier: MIT
// The org.freedesktop.ScreenSaver Inhibit and UnInhibit calls.
#include "ScreenSaverDBus.h"

#include "Log.h"
#include "Version.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

QDBusMessage ScreenSaverCall(const QString& Method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), Method);
}

} // namespace

TDBusScreenSaver::~TDBusScreenSaver() {
    UnInhibit();
}

void TDBusScreenSaver::Inhibit() {
    m_wanted = true;
    if (m_asking || m_cookie) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage call = ScreenSaverCall(QStringLiteral("Inhibit"));
    call << QString::fromLatin1(AppName) << QStringLiteral("The fire is being watched");
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* Watcher) {
                const QDBusPendingReply<uint32_t> reply = *Watcher;
                Watcher->deleteLater();
                m_asking = false;
                if (!reply.isError()) {
                    Answered(reply.value());
                    return;
                }
                // A session without such a screen saver is no fault.
                const QDBusError::ErrorType type = reply.error().type();
                if (type != QDBusError::ServiceUnknown && type != QDBusError::UnknownObject &&
                    !m_warned) {
                    m_warned = true;
                    qCWarning(CindrovaLog, "the screen saver cannot be held off: %s",
                              qPrintable(reply.error().message()));
                }
                Answered(std::nullopt);
            });
}

void TDBusScreenSaver::Answered(std::optional<uint32_t> Cookie) {
    m_cookie = Cookie;
    if (!m_wanted) {
        UnInhibit();
    }
}

void TDBusScreenSaver::UnInhibit() {
    m_wanted = false;
    if (!m_cookie) {
        return;
    }
    QDBusMessage call = ScreenSaverCall(QStringLiteral("UnInhibit"));
    call << *m_cookie;
    m_cookie.reset();
    QDBusConnection::sessionBus().send(call);
}
