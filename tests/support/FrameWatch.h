// A watcher called after every frame a surface has drawn and shown.
#pragma once

#include <OpenGLControl.h>

#include <functional>
#include <utility>

// Runs watch right after every frame the surface has drawn and shown, keeping its own drawing.
inline void watchFrames(TOpenGLControl& surface, std::function<void()> watch) {
    surface.OnPaint = [paint = surface.OnPaint, watch = std::move(watch)](QObject* Sender) {
        paint(Sender);
        watch();
    };
}
