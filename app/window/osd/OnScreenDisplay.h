// SPDX-License-Identifier: MIT
// TOnScreenDisplay: a line of text over the fire for a moment after a change, fading out.
#pragma once

#include "SurfaceOverlay.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <functional>

// What a key or a menu item just changed ("Volume 45", "Muted"), shown as one line over the top of
// the fire: fully for a second, then fading out over half a second. The line is drawn once per
// text and surface size into a picture, which the surface blends in while it lasts; once faded the
// text and the picture are gone. Never stored.
class TOnScreenDisplay final : public TSurfaceOverlay {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds kShown{1000};
    static constexpr std::chrono::milliseconds kFade{500};

    // Clock is the tests' seam.
    explicit TOnScreenDisplay(TClock Clock = std::chrono::steady_clock::now);

    // Shows Text from now on, in place of any line still shown.
    void Show(const QString& Text);
    // The line shown now; null before the first and once the last has faded.
    QString Text() const;

    float Opacity() override;
    const QImage& Picture(QSize Size, qreal Ratio) override;

private:
    TClock m_clock;
    QString m_text;
    std::chrono::steady_clock::time_point m_shownAt;
    QImage m_picture;
    // What m_picture was drawn for: the text, and the font's height in device pixels.
    QString m_pictureText;
    int m_pictureHeight = 0;
};
