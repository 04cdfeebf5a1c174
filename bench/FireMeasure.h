// SPDX-License-Identifier: MIT
// The figures by which a fire's sound is judged, measured the same way on the program's capture and
// on recordings of real fires.
#pragma once

#include <string>
#include <vector>

// A sound as measured: channels of float samples at a rate (one or two channels).
struct TSoundClip {
    int Rate = 0;
    std::vector<std::vector<float>> Channels;
};

// Reads a WAVE file of 16-bit PCM or 32-bit float, walking its chunks. A file whose writer did
// not finish its size fields is read up to its end. An empty clip when it cannot be read.
TSoundClip ReadClip(const std::string& path);

// The power spectrum of count samples from from, Hann-windowed and zero-padded to size (a power of
// two): size / 2 bins of rate / size hertz.
std::vector<double> PowerSpectrum(const std::vector<float>& x, size_t from, size_t count,
                                  size_t size);

// One figure: its name, its value and whether it meets its target (Target empty: reported only).
struct TFigure {
    std::string Name;
    double Value = 0.0;
    std::string Target;
    bool Met = true;
};

// Every figure of the fire's sound, in a fixed order.
std::vector<TFigure> MeasureFire(const TSoundClip& clip, double burning);
