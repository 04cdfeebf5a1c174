// SPDX-License-Identifier: MIT
// The screen saver's services on the session bus: their calls, and a request's life through them.
#include "ScreenSaverDBus.h"

#include "Log.h"
#include "Version.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QThread>
#include <QVariantMap>

namespace {

// A screen saver answers in milliseconds; the program's end waits no longer than this for it.
constexpr int kEndWaitMs = 3000;

const QString kReason = QStringLiteral("The fire is being watched");

QDBusMessage ScreenSaverCall(const QString& Method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), Method);
}

QDBusMessage AskScreenSaver(const QString&) {
    QDBusMessage call = ScreenSaverCall(QStringLiteral("Inhibit"));
    call << QString::fromLatin1(AppName) << kReason;
    return call;
}

QDBusMessage EndScreenSaver(const QVariant& Cookie) {
    QDBusMessage call = ScreenSaverCall(QStringLiteral("UnInhibit"));
    call << Cookie;
    return call;
}

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// 8: idle, which is what blanks and locks the screen.
constexpr uint32_t kPortalInhibitIdle = 8;

QDBusMessage AskPortal(const QString& Window) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << Window << kPortalInhibitIdle << QVariantMap{{QStringLiteral("reason"), kReason}};
    return call;
}

// The portal's answer is the request it made; closing the request ends the inhibition.
QDBusMessage EndPortal(const QVariant& Request) {
    return QDBusMessage::createMethodCall(kPortal, Request.value<QDBusObjectPath>().path(),
                                          QStringLiteral("org.freedesktop.portal.Request"),
                                          QStringLiteral("Close"));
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

// The request's end from an answer, or none where the service said no.
std::optional<QVariant> AnswerOf(const QDBusPendingCall& Call) {
    const QDBusPendingReply<> reply = Call;
    if (reply.isError() || reply.reply().arguments().isEmpty()) {
        return std::nullopt;
    }
    return reply.reply().arguments().constFirst();
}

} // namespace

const TBusScreenSaverService FreedesktopScreenSaver = {"org.freedesktop.ScreenSaver",
                                                       AskScreenSaver, EndScreenSaver};
const TBusScreenSaverService DesktopPortal = {"the desktop portal", AskPortal, EndPortal};

TDBusScreenSaver::~TDBusScreenSaver() {
    m_wanted = false;
    // An answer still on its way would be read by no one, and the screen saver would stay held
    // off until it noticed that the program had gone.
    if (m_asking && AnsweredBeforeTheEnd(*m_asking)) {
        m_answer = AnswerOf(*m_asking);
    }
    if (m_answer) {
        // Waited for: the service has taken it before the program is gone.
        QDBusConnection::sessionBus().call(m_service.End(*m_answer), QDBus::Block, kEndWaitMs);
    }
}

void TDBusScreenSaver::Inhibit(const QString& Window) {
    m_wanted = true;
    if (m_asking || m_answer) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_answered = true;
        return;
    }
    m_answered = false;
    m_asking = bus.asyncCall(m_service.Ask(Window));
    auto* watcher = new QDBusPendingCallWatcher(*m_asking, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* Watcher) {
                Watcher->deleteLater();
                const QDBusPendingReply<> reply = *Watcher;
                m_asking.reset();
                // A session without such a service is no fault.
                const QDBusError::ErrorType type = reply.error().type();
                if (reply.isError() && type != QDBusError::ServiceUnknown &&
                    type != QDBusError::UnknownObject && type != QDBusError::UnknownInterface &&
                    type != QDBusError::UnknownMethod && !m_warned) {
                    m_warned = true;
                    qCWarning(CindrovaLog, "the screen saver cannot be held off through %s: %s",
                              m_service.Name, qPrintable(reply.error().message()));
                }
                Answered(AnswerOf(*Watcher));
            });
}

void TDBusScreenSaver::Answered(std::optional<QVariant> Answer) {
    m_answer = std::move(Answer);
    m_answered = true;
    if (!m_wanted) {
        UnInhibit();
    } else if (OnAnswer) {
        OnAnswer();
    }
}

void TDBusScreenSaver::UnInhibit() {
    m_wanted = false;
    if (!m_answer) {
        return;
    }
    QDBusConnection::sessionBus().send(m_service.End(*m_answer));
    m_answer.reset();
}

std::optional<bool> TDBusScreenSaver::Held() const {
    if (!m_answered) {
        return std::nullopt;
    }
    return m_answer.has_value();
}
