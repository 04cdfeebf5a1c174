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
// The answer of a probe started by StartRendererProbe is taken where there is one.
TRendererChoice ChooseRenderer(TRenderer Renderer);

// Starts asking OpenGL in a short-lived process of its own, before this one has threads or a
// display: what OpenGL loads to answer (tens of megabytes and threads for software OpenGL) then
// comes into this process only if the fire draws with it. Call before the application exists.
void StartRendererProbe(int& Argc, char** Argv);

// Whether a renderer that an OpenGL context reports draws in software.
bool IsSoftwareRenderer(const QString& Renderer);
