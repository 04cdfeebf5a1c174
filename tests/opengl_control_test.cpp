// SPDX-License-Identifier: MIT
// The drawing surface on a real X display with Mesa: frame time, context, viewport, repaint
// requests and the mouse events it passes on.
#include <OpenGLControl.h>
#include <X11Connection.h>

#include "GLDriverPin.h"
#include "WindowWait.h"
#include "Xdotool.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Delivers one paint at once, through the same event the toolkit delivers.
void paintNow(TOpenGLControl& control) {
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&control, &request);
}

} // namespace

class OpenGLControlTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void init() {
        m_tick = 0;
        m_paints = 0;
        m_control = std::make_unique<TOpenGLControl>();
        m_control->SetTickSource([this] { return m_tick; });
        m_control->OnPaint = [this](QObject* Sender) {
            QCOMPARE(Sender, m_control.get());
            ++m_paints;
        };
        m_control->resize(320, 200);
        m_control->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_control.get(), kWindowWaitMs));
        QTest::qWait(100);
        m_paints = 0;
    }

    void cleanup() { m_control.reset(); }

    void frameTimeFollowsTheTick_data() {
        QTest::addColumn<std::vector<uint32_t>>("ticks");
        QTest::addColumn<std::vector<int32_t>>("differences");
        QTest::newRow("first paint") << std::vector<uint32_t>{5000} << std::vector<int32_t>{0};
        QTest::newRow("steady") << std::vector<uint32_t>{1000, 1016, 1049, 2049}
                                << std::vector<int32_t>{0, 16, 33, 1000};
        QTest::newRow("same tick")
            << std::vector<uint32_t>{1000, 1000} << std::vector<int32_t>{0, 0};
        QTest::newRow("backwards")
            << std::vector<uint32_t>{1000, 990, 1000, 400} << std::vector<int32_t>{0, 1, 10, 1};
        QTest::newRow("wrap-around")
            << std::vector<uint32_t>{0xFFFFFFF0u, 0x10u} << std::vector<int32_t>{0, 32};
    }

    void frameTimeFollowsTheTick() {
        QFETCH(std::vector<uint32_t>, ticks);
        QFETCH(std::vector<int32_t>, differences);
        std::vector<int32_t> seen;
        m_control->OnPaint = [&](QObject*) { seen.push_back(m_control->FrameDiffTimeInMSecs()); };
        for (const uint32_t tick : ticks) {
            m_tick = tick;
            paintNow(*m_control);
        }
        QCOMPARE(seen, differences);
    }

    // A paint that cannot make its context current draws nothing but still moves the tick on.
    void failedPaintStillAdvancesTheTick() {
        m_tick = 1000;
        paintNow(*m_control);
        QCOMPARE(m_paints, 1);

        m_control->destroy();
        m_tick = 1050;
        paintNow(*m_control);
        QCOMPARE(m_paints, 1);

        m_control->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_control.get(), kWindowWaitMs));
        m_tick = 1070;
        int32_t difference = -1;
        m_control->OnPaint = [&](QObject*) { difference = m_control->FrameDiffTimeInMSecs(); };
        paintNow(*m_control);
        QCOMPARE(difference, 20);
    }

    // The quad is all the surface ever draws: it asks for no depth buffer to fill and clear.
    void contextIsDoubleBufferedWithoutDepthAndFixedFunction() {
        GLint depth = 0;
        GLboolean doubleBuffer = GL_FALSE;
        std::array<GLint, 3> rgb{};
        GLenum error = GL_INVALID_OPERATION;
        m_control->OnPaint = [&](QObject*) {
            glGetIntegerv(GL_DEPTH_BITS, &depth);
            glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
            glGetIntegerv(GL_RED_BITS, &rgb[0]);
            glGetIntegerv(GL_GREEN_BITS, &rgb[1]);
            glGetIntegerv(GL_BLUE_BITS, &rgb[2]);
            glBegin(GL_QUADS);
            glVertex3f(-1.0f, -1.0f, -1.0f);
            glVertex3f(-1.0f, 1.0f, -1.0f);
            glVertex3f(1.0f, 1.0f, -1.0f);
            glVertex3f(1.0f, -1.0f, -1.0f);
            glEnd();
            error = glGetError();
        };
        paintNow(*m_control);
        QCOMPARE(depth, 0);
        QCOMPARE(doubleBuffer, GLboolean(GL_TRUE));
        for (const GLint bits : rgb) {
            QVERIFY(bits >= 1);
        }
        QCOMPARE(error, GLenum(GL_NO_ERROR));
    }

    void viewportCoversTheSurface_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << QSize(320, 200);
        QTest::newRow("portrait") << QSize(97, 311);
        QTest::newRow("wide") << QSize(640, 120);
    }

    void viewportCoversTheSurface() {
        QFETCH(QSize, size);
        m_control->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(m_control->size(), size, kWindowWaitMs);
        std::array<GLint, 4> viewport{};
        m_control->OnPaint = [&](QObject*) { glGetIntegerv(GL_VIEWPORT, viewport.data()); };
        paintNow(*m_control);
        const QSize pixels = size * m_control->devicePixelRatio();
        QCOMPARE(viewport, (std::array<GLint, 4>{0, 0, pixels.width(), pixels.height()}));
    }

    // One request gives one paint, even though every paint asks for the next one.
    void invalidateIsIgnoredDuringPaint() {
        m_control->OnPaint = [this](QObject*) {
            ++m_paints;
            m_control->Invalidate();
        };
        m_control->Invalidate();
        QTRY_COMPARE_WITH_TIMEOUT(m_paints, 1, kWindowWaitMs);
        QTest::qWait(300);
        QCOMPARE(m_paints, 1);
    }

    void notExposedSurfaceIgnoresRequestsAndReports() {
        std::vector<bool> exposure;
        m_control->OnExposeChange = [&](QObject*) { exposure.push_back(m_control->IsSeen()); };
        m_control->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(!m_control->isExposed(), kWindowWaitMs);
        m_paints = 0;
        m_control->Invalidate();
        QTest::qWait(200);
        QCOMPARE(m_paints, 0);

        m_control->showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(m_control->isExposed(), kWindowWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_paints >= 1, kWindowWaitMs);
        QCOMPARE(exposure, (std::vector<bool>{false, true}));
    }

    // The surface is a native window of its own inside a widget: the pointer's events land on it
    // and must be passed on.
    void mouseMoveAndDoubleClickArePassedOn() {
        m_control.reset();
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* control = new TOpenGLControl;
        layout->addWidget(QWidget::createWindowContainer(control, &host));
        host.resize(300, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(control, kWindowWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(control->geometry().width() == 300, kWindowWaitMs);

        QPoint moved(-1, -1);
        QObject* mover = nullptr;
        int doubleClicks = 0;
        control->OnMouseMove = [&](QObject* Sender, Qt::KeyboardModifiers, int32_t X, int32_t Y) {
            mover = Sender;
            moved = QPoint(X, Y);
        };
        control->OnDblClick = [&](QObject* Sender) {
            QCOMPARE(Sender, control);
            ++doubleClicks;
        };
        // Positions relative to the surface's own X window. xdotool turns them into screen
        // positions when it moves the pointer; a window manager that places or frames the window
        // only after that (late, on a busy machine) moves the window away from under the pointer,
        // and the move never reaches it. So the move is made again until it has arrived.
        const QPoint target(120, 70);
        const QString window = QString::number(control->winId());
        QDeadlineTimer deadline(kWindowWaitMs);
        bool arrived = false;
        while (!arrived && !deadline.hasExpired()) {
            QVERIFY(xdotool({"mousemove", "--window", window, "10", "10"}));
            QVERIFY(xdotool({"mousemove", "--window", window, QString::number(target.x()),
                             QString::number(target.y())}));
            arrived = QTest::qWaitFor([&] { return moved == target; }, 1000);
        }
        QCOMPARE(moved, target);
        QCOMPARE(mover, control);

        QVERIFY(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(doubleClicks, 1, kWindowWaitMs);
    }

    void softwareRenderersAreRecognised_data() {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("old swrast") << "Software Rasterizer" << true;
        QTest::newRow("a GPU whose driver was built with LLVM")
            << "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"
            << false;
        QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2" << false;
    }
    void softwareRenderersAreRecognised() {
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(IsSoftwareRenderer(renderer), software);
    }

    // An X server without DRI2, DRI3 or NVIDIA's GLX has only software OpenGL to give: the
    // processor draws, and no OpenGL driver was loaded to hear that, so nothing names a renderer.
    void autoTakesTheProcessorWithoutAskingWhereNothingRendersDirectly() {
        m_control.reset();
        for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
            if (serverHas(direct)) {
                QSKIP(qPrintable(QStringLiteral("this X server has %1").arg(direct)));
            }
        }
        const TOpenGLControl control(TRenderer::Auto);
        QVERIFY(control.DrawsWithCpu());
        QCOMPARE(control.RendererChoice().GLRenderer, QString());
    }

private:
    static bool serverHas(const char* Extension) {
        xcb_connection_t* x11 = X11Connection();
        const auto cookie = xcb_query_extension(x11, std::strlen(Extension), Extension);
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(x11, cookie, nullptr);
        const bool present = reply != nullptr && reply->present != 0;
        std::free(reply);
        return present;
    }

    uint32_t m_tick = 0;
    int m_paints = 0;
    std::unique_ptr<TOpenGLControl> m_control;
};

QTEST_MAIN(OpenGLControlTest)
#include "opengl_control_test.moc"
