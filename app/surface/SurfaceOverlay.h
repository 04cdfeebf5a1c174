// SPDX-License-Identifier: MIT
// TSurfaceOverlay: a picture the fire's surface draws over the top of the fire for as long as it
// lasts.
#pragma once

#include <QtGlobal>

class QImage;
class QSize;

// A picture drawn centred along the top of the fire, half its own height below the top edge, at an
// opacity that changes from frame to frame. The surface asks it once per frame drawn and lets it go
// for good once its opacity is 0, so an overlay that has faded costs the frames nothing.
class TSurfaceOverlay {
public:
    // From 1 (opaque) down to 0, which means it is over.
    virtual float Opacity() = 0;
    // In premultiplied ARGB32, in device pixels, for a surface of Size device pixels and Ratio
    // device pixels to the point; the same image (same cacheKey) until its content changes.
    virtual const QImage& Picture(QSize Size, qreal Ratio) = 0;

protected:
    ~TSurfaceOverlay() = default;
};
