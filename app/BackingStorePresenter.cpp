// SPDX-License-Identifier: MIT
// Pictures put into a window through the toolkit's backing store, where the program cannot reach
// the window system itself (Wayland, or an X window of an unusual depth).
#include "RasterPresenter.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>

// Chooses how pictures reach a window: under xcb the X11 presenter if one can be made, otherwise a
// QImage painted through a QBackingStore. The caller gets the image's pixels from Frame, draws
// into them, then calls Present, which scales the image to the window. Present does nothing until
// Frame has made a picture.
std::unique_ptr<TRasterPresenter> NewX11RasterPresenter(QWindow* Window);

namespace {

class TBackingStorePresenter final : public TRasterPresenter {
public:
    explicit TBackingStorePresenter(QWindow* Window) : m_window(Window), m_store(Window) {}

    TRasterFrame Frame(QSize Size) override {
        bool fresh = false;
        // An unchanged size keeps the old pixels; a new one starts black, makes earlier pixel
        // pointers stale and is reported as fresh.
        if (Size != m_picture.size()) {
            m_picture = QImage(Size, QImage::Format_RGB32);
            m_picture.fill(Qt::black);
            m_store.resize(m_window->size());
            fresh = true;
        }
        // The stride is counted in pixels, and Format_RGB32 uses 4 bytes for each.
        return {reinterpret_cast<uint32_t*>(m_picture.bits()), m_picture.bytesPerLine() / 4,
                m_picture.width(), m_picture.height(), fresh};
    }

    void Present(int32_t Top) override {
        if (m_picture.isNull() || Top >= m_picture.height()) {
            return;
        }
        const qreal ratio = m_window->devicePixelRatio();
        // Top counts picture rows, the store logical ones. Rounding down keeps a partly covered
        // row: Top 101 at ratio 2 gives 50.
        const QRect rows(0, qFloor(Top / ratio), m_window->width(), m_window->height());
        m_store.beginPaint(rows);
        {
            // The inner scope ends the painter before endPaint is called.
            QPainter painter(m_store.paintDevice());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_window->size())), m_picture);
        }
        m_store.endPaint();
        m_store.flush(rows);
    }

private:
    QWindow* m_window;
    QBackingStore m_store;
    QImage m_picture;
};

} // namespace

std::unique_ptr<TRasterPresenter> NewRasterPresenter(QWindow* Window) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto x11 = NewX11RasterPresenter(Window)) {
            return x11;
        }
    }
    return std::make_unique<TBackingStorePresenter>(Window);
}
