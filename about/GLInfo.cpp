// SPDX-License-Identifier: MIT
// The graphics report: the OpenGL driver's three strings on three lines.
#include "GLInfo.h"

#include <QCoreApplication>

namespace {

QString fromDriver(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString GLInfoText(const char* vendor, const char* renderer, const char* version) {
    return QCoreApplication::translate("GLInfo", "Vendor: %1").arg(fromDriver(vendor)) +
           QStringLiteral("\r\n") +
           QCoreApplication::translate("GLInfo", "Video: %1").arg(fromDriver(renderer)) +
           QStringLiteral("\r\n") +
           QCoreApplication::translate("GLInfo", "OpenGL: %1").arg(fromDriver(version));
}
