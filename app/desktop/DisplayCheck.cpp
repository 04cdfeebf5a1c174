// SPDX-License-Identifier: MIT
// The message handler that stands in while Qt connects to the display.
#include "DisplayCheck.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <unistd.h>

namespace {

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
QByteArray ProgramName;
QList<THeldMessage> Held;

QString Reason() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    // Qt's own first complaint names what failed, e.g. "could not connect to display :5".
    for (const THeldMessage& message : Held) {
        if (message.Type != QtDebugMsg && message.Type != QtInfoMsg) {
            return message.Text;
        }
    }
    return QStringLiteral("no window system could be reached");
}

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", ProgramName.constData(),
                     qPrintable(Reason()));
        std::fflush(stderr);
        // Nothing of Qt's is in a state to be torn down.
        _exit(1);
    }
    Held.append({Type, QByteArray(Context.category), Text});
}

} // namespace

void DisplayCheck::Begin(const QString& Program) {
    ProgramName = Program.toLocal8Bit();
    PreviousHandler = qInstallMessageHandler(HoldMessage);
}

void DisplayCheck::End() {
    qInstallMessageHandler(PreviousHandler);
    for (const THeldMessage& message : std::as_const(Held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        qt_message_output(message.Type, context, message.Text);
    }
    Held.clear();
}
