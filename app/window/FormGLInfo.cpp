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
        const auto either = [](const QString& Value, const QString& Otherwise) {
            return (Value.isEmpty() ? Otherwise : Value).toUtf8();
        };
        const QByteArray renderer =
            (gl.GLRenderer.isEmpty()
                 ? tr("drawn by the processor")
                 : tr("%1 (not used: drawn by the processor)").arg(gl.GLRenderer))
                .toUtf8();
        return GLInfoText(either(gl.GLVendor, tr("none")).constData(), renderer.constData(),
                          either(gl.GLVersion, tr("not used")).constData());
    }
    const TRendererChoice context = OpenGLControl->ContextReport();
    return GLInfoText(context.GLVendor.toUtf8().constData(),
                      context.GLRenderer.toUtf8().constData(),
                      context.GLVersion.toUtf8().constData());
}
