// SPDX-License-Identifier: MIT
// The graphics report that the main window hands the About box.
#include "FSettings.h"

#include "OpenGLControl.h"

#include <GLInfo.h>

// Asked between frames. A surface the processor draws has no context: the report names the renderer
// OpenGL would have used.
QString TFormSettings::GetGLInfo() {
    if (OpenGLControl->DrawsWithCpu()) {
        const TRendererChoice& gl = OpenGLControl->RendererChoice();
        const auto either = [](const QString& Value, const char* Otherwise) {
            return (Value.isEmpty() ? QString::fromLatin1(Otherwise) : Value).toUtf8();
        };
        const QByteArray renderer =
            gl.GLRenderer.isEmpty()
                ? QByteArray("drawn by the processor")
                : (gl.GLRenderer + QStringLiteral(" (not used: drawn by the processor)")).toUtf8();
        return GLInfoText(either(gl.GLVendor, "none").constData(), renderer.constData(),
                          either(gl.GLVersion, "not used").constData());
    }
    const TRendererChoice context = OpenGLControl->ContextReport();
    return GLInfoText(context.GLVendor.toUtf8().constData(),
                      context.GLRenderer.toUtf8().constData(),
                      context.GLVersion.toUtf8().constData());
}
