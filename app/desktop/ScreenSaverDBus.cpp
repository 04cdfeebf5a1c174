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
#include <QDeadlineTimer>
#include <QThread>

namespace {

// A screen saver answers in milliseconds; the program's end waits no longer than this for it.
constexpr int kEndWaitMs = 3000;

QDBusMessage ScreenSaverCall(const QString& Method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), Method);
}

// Whether the call was answered within the end's bound. D-Bus's own thread reads the answer, so
// it comes in while this one waits.
bool AnsweredBeforeTheEnd(const QDBusPendingCall& Call) {
    const QDeadlineTimer deadline(kEndWaitMs);
    while (!Call.isFinished()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

} // namespace

TDBusScreenSaver::~TDBusScreenSaver() {
    m_wanted = false;
    // An answer still on its way would be read by no one, and the screen saver would stay held
    // off until it noticed that the program had gone.
    if (m_asking && AnsweredBeforeTheEnd(*m_asking)) {
        const QDBusPendingReply<uint32_t> reply = *m_asking;
        if (!reply.isError()) {
            m_cookie = reply.value();
        }
    }
    if (m_cookie) {
        // Waited for: the screen saver has taken it before the program is gone.
        QDBusConnection::sessionBus().call(UnInhibitCall(), QDBus::Block, kEndWaitMs);
    }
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
    m_asking = bus.asyncCall(call);
    auto* watcher = new QDBusPendingCallWatcher(*m_asking, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* Watcher) {
                const QDBusPendingReply<uint32_t> reply = *Watcher;
                Watcher->deleteLater();
                m_asking.reset();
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
    QDBusConnection::sessionBus().send(UnInhibitCall());
    m_cookie.reset();
}

QDBusMessage TDBusScreenSaver::UnInhibitCall() const {
    QDBusMessage call = ScreenSaverCall(QStringLiteral("UnInhibit"));
    call << *m_cookie;
    return call;
}
