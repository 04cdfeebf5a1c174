// SPDX-License-Identifier: MIT
// Which way the fire is drawn, from what an OpenGL context says of itself.
#include "RendererChoice.h"

#include "X11Connection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The probe's answer comes through this pipe; -1 without a probe.
int ProbeAnswer = -1;
pid_t ProbeProcess = -1;

// An X server that offers no direct rendering (Xvfb, VNC, a display reached over SSH) leaves
// OpenGL only its software renderer: there is nothing to ask, and loading the driver to hear it
// would cost more than the whole first frame. Elsewhere the context is asked.
bool MayRenderDirectly() {
    xcb_connection_t* x11 = X11Connection();
    if (x11 == nullptr) {
        return true;
    }
    static const char* const kDirect[] = {"DRI3", "DRI2", "NV-GLX"};
    xcb_query_extension_cookie_t asked[std::size(kDirect)];
    for (std::size_t i = 0; i < std::size(kDirect); ++i) {
        asked[i] = xcb_query_extension(x11, std::strlen(kDirect[i]), kDirect[i]);
    }
    bool direct = false;
    for (const auto cookie : asked) {
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(x11, cookie, nullptr);
        direct = direct || (reply != nullptr && reply->present != 0);
        std::free(reply);
    }
    return direct;
}

// A small offscreen context's report of itself; the processor where none can be had.
TRendererChoice AskOpenGL() {
    if (!MayRenderDirectly()) {
        return {true, {}, {}, {}};
    }
    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    // Without a working OpenGL the processor is the one way left to draw.
    if (!context.create() || !context.makeCurrent(&surface)) {
        return {true, {}, {}, {}};
    }
    const auto text = [](GLenum Name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(Name));
        return QString::fromLatin1(value != nullptr ? value : "");
    };
    TRendererChoice choice{false, text(GL_RENDERER), text(GL_VENDOR), text(GL_VERSION)};
    choice.Cpu = IsSoftwareRenderer(choice.GLRenderer);
    context.doneCurrent();
    return choice;
}

// The probe says nothing of its own: the program says what matters once it has the answer.
void SilentProbe(QtMsgType Type, const QMessageLogContext&, const QString&) {
    if (Type == QtFatalMsg) {
        _exit(1);
    }
}

// Four lines: cpu or gl, then the renderer, vendor and version.
TRendererChoice ReadProbeAnswer() {
    QByteArray answer;
    char buffer[512];
    for (ssize_t got; (got = read(ProbeAnswer, buffer, sizeof buffer)) != 0;) {
        if (got > 0) {
            answer.append(buffer, got);
        } else if (errno != EINTR) {
            break;
        }
    }
    close(ProbeAnswer);
    ProbeAnswer = -1;
    while (waitpid(ProbeProcess, nullptr, 0) < 0 && errno == EINTR) {
    }
    const QList<QByteArray> lines = answer.split('\n');
    // A probe that ended without an answer found no OpenGL it could use (or OpenGL took it down).
    if (lines.size() < 4) {
        return {true, {}, {}, {}};
    }
    return {lines[0] == "cpu", QString::fromLatin1(lines[1]), QString::fromLatin1(lines[2]),
            QString::fromLatin1(lines[3])};
}

} // namespace

bool IsSoftwareRenderer(const QString& Renderer) {
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software"};
    for (const char* name : kSoftware) {
        if (Renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// A software renderer fills every pixel on the processor too, only at far greater cost than a
// plain scaling of the texture: there the processor draws the picture itself.
TRendererChoice ChooseRenderer(TRenderer Renderer) {
    if (Renderer != TRenderer::Auto) {
        return {Renderer == TRenderer::Cpu, {}, {}, {}};
    }
    return ProbeAnswer >= 0 ? ReadProbeAnswer() : AskOpenGL();
}

// The probe is this program forked before it has threads: it connects to the same display the
// same way, asks, writes its answer and ends without tearing anything down.
void StartRendererProbe(int& Argc, char** Argv) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (pid > 0) {
        close(ends[1]);
        ProbeAnswer = ends[0];
        ProbeProcess = pid;
        return;
    }
    close(ends[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    qInstallMessageHandler(SilentProbe);
    const QGuiApplication application(Argc, Argv);
    const TRendererChoice choice = AskOpenGL();
    const QByteArray answer = QByteArray(choice.Cpu ? "cpu" : "gl") + '\n' +
                              choice.GLRenderer.toLatin1() + '\n' + choice.GLVendor.toLatin1() +
                              '\n' + choice.GLVersion.toLatin1() + '\n';
    for (qsizetype done = 0; done < answer.size();) {
        const ssize_t put = write(ends[1], answer.constData() + done, answer.size() - done);
        if (put < 0 && errno != EINTR) {
            break;
        }
        done += put > 0 ? put : 0;
    }
    _exit(0);
}
