// SPDX-License-Identifier: MIT
// Runs xdotool for the window tests.
#include "Xdotool.h"

#include <QProcess>

// Blocks the caller until the tool ends or its time is up.
bool xdotool(const QStringList& arguments, int timeoutMs) {
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral("xdotool"), arguments);
    // Also false when xdotool could not be started, so a missing tool fails here too.
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
