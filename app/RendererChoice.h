// SPDX-License-Identifier: MIT
// Which way the fire is drawn: OpenGL, or the processor where OpenGL runs in software anyway.
#pragma once

#include "CommandLine.h"

#include <QString>

struct TRendererChoice {
    bool Cpu = false;
    // What the OpenGL context reports of itself; empty when none was asked.
    QString GLRenderer;
    QString GLVendor;
    QString GLVersion;
};

// Auto asks a small OpenGL context for its renderer and takes the processor for a software one.
TRendererChoice ChooseRenderer(TRenderer Renderer);

// Whether a renderer that an OpenGL context reports draws in software.
bool IsSoftwareRenderer(const QString& Renderer);
