// SPDX-License-Identifier: MIT
// Pictures put into a window through the toolkit's backing store, where the program cannot reach
// the window system itself (Wayland, or an X window of an unusual depth).
#include "RasterPresenter.h"

#include "Log.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>

std::unique_ptr<TRasterPresenter> NewX11RasterPresenter(QWindow* Window);

namespace {

class TBackingStorePresenter final : public TRasterPresenter {
public:
    TBackingStorePresenter(QWindow* Window, bool X11)
        : m_window(Window), m_store(Window), m_checked(!X11), m_paintable(!X11) {}

    TRasterFrame Frame(QSize Size) override {
        bool fresh = false;
        if (Size != m_picture.size()) {
            m_picture = QImage(Size, QImage::Format_RGB32);
            m_picture.fill(Qt::black);
            m_store.resize(m_window->size());
            fresh = true;
        }
        return {reinterpret_cast<uint32_t*>(m_picture.bits()), m_picture.bytesPerLine() / 4,
                m_picture.width(), m_picture.height(), fresh};
    }

    void Present(int32_t Top) override {
        if (m_picture.isNull() || Top >= m_picture.height() || !CanPresent()) {
            return;
        }
        const qreal ratio = m_window->devicePixelRatio();
        const QRect rows(0, qFloor(Top / ratio), m_window->width(), m_window->height());
        m_store.beginPaint(rows);
        {
            QPainter painter(m_store.paintDevice());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_window->size())), m_picture);
        }
        m_store.endPaint();
        m_store.flush(rows);
    }

    // An X window of pixels the toolkit has no picture format for gets a backing store with
    // nothing to paint on; elsewhere every window's pixels have a format. On such a window the
    // toolkit's own try at painting complains of a painter without an engine: the surface says it
    // once in its own words instead.
    bool CanPresent() override {
        if (!m_checked) {
            if (m_store.size().isEmpty()) {
                m_store.resize(m_window->size().expandedTo(QSize(1, 1)));
            }
            const QtMessageHandler previous =
                qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            m_store.beginPaint(QRect(0, 0, 1, 1));
            const QPaintDevice* device = m_store.paintDevice();
            m_paintable = device != nullptr && device->paintEngine() != nullptr;
            m_store.endPaint();
            qInstallMessageHandler(previous);
            m_checked = true;
        }
        return m_paintable;
    }

private:
    QWindow* m_window;
    QBackingStore m_store;
    QImage m_picture;
    bool m_checked;
    bool m_paintable;
};

} // namespace

std::unique_ptr<TRasterPresenter> NewRasterPresenter(QWindow* Window) {
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (x11) {
        if (auto presenter = NewX11RasterPresenter(Window)) {
            return presenter;
        }
    }
    auto store = std::make_unique<TBackingStorePresenter>(Window, x11);
    // A backing store that cannot present at all is the surface's to report.
    if (x11 && store->CanPresent()) {
        qCWarning(CindrovaLog, "the window's pixels are not 32-bit RGB: pictures go through the "
                               "toolkit");
    }
    return store;
}
