// SPDX-License-Identifier: MIT
// The on-screen display's timing and its line drawn into a picture.
#include "OnScreenDisplay.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The font's height in points (a point being a logical pixel): legible across a room on a large
// screen, and never below a desktop's own text on a small window.
int FontHeight(QSize Size, qreal Ratio) {
    const qreal points = std::max(20.0, Size.height() / Ratio / 32.0);
    return static_cast<int>(std::lround(points * Ratio));
}

} // namespace

TOnScreenDisplay::TOnScreenDisplay(TClock Clock) : m_clock(std::move(Clock)) {}

void TOnScreenDisplay::Show(const QString& Text) {
    m_text = Text;
    m_shownAt = m_clock();
}

QString TOnScreenDisplay::Text() const {
    return !m_text.isNull() && m_clock() - m_shownAt < kShown + kFade ? m_text : QString();
}

float TOnScreenDisplay::Opacity() {
    if (m_text.isNull()) {
        return 0.0f;
    }
    const auto shown = m_clock() - m_shownAt;
    if (shown < kShown) {
        return 1.0f;
    }
    if (shown < kShown + kFade) {
        return 1.0f - std::chrono::duration<float>(shown - kShown) / kFade;
    }
    m_text = QString();
    m_picture = QImage();
    m_pictureText = QString();
    return 0.0f;
}

// White text on a dark, half-transparent rounded band, which keeps it legible over a bright flame
// and hardly shows over the dark top of the fire.
const QImage& TOnScreenDisplay::Picture(QSize Size, qreal Ratio) {
    const int height = FontHeight(Size, Ratio);
    if (m_text == m_pictureText && height == m_pictureHeight && !m_picture.isNull()) {
        return m_picture;
    }
    QFont font = QGuiApplication::font();
    font.setPixelSize(height);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int padding = height / 2;
    const QSize size(metrics.horizontalAdvance(m_text) + 2 * padding, metrics.height() + padding);
    m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), padding, padding);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, m_text);
    painter.end();
    m_pictureText = m_text;
    m_pictureHeight = height;
    return m_picture;
}
