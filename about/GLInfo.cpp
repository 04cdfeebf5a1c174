// SPDX-License-Identifier: MIT
// The graphics report: the OpenGL driver's three strings on three lines.
#include "GLInfo.h"

namespace {

QString fromDriver(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString GLInfoText(const char* vendor, const char* renderer, const char* version) {
    return QStringLiteral("Vendor: ") + fromDriver(vendor) + QStringLiteral("\r\nVideo: ") +
           fromDriver(renderer) + QStringLiteral("\r\nOpenGL: ") + fromDriver(version);
}
