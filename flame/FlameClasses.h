// SPDX-License-Identifier: MIT
// TFlame2D, the fire's heat field and palette, and the mapping of the field into texture pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Random.h"

// One pixel or palette colour, laid out as OpenGL's GL_BGRA / GL_UNSIGNED_BYTE expects it.
struct TGLBGRA {
    uint8_t Blue;
    uint8_t Green;
    uint8_t Red;
    uint8_t Alpha;
};
static_assert(sizeof(TGLBGRA) == 4 && alignof(TGLBGRA) == 1);
static_assert(offsetof(TGLBGRA, Blue) == 0 && offsetof(TGLBGRA, Green) == 1 &&
              offsetof(TGLBGRA, Red) == 2 && offsetof(TGLBGRA, Alpha) == 3);

// Builds a colour from its channels given as red, green, blue, alpha (not the memory order).
constexpr TGLBGRA GLBGRA(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
    return TGLBGRA{B, G, R, A};
}

using TDataFormat = int32_t;
using PDataFormat = TDataFormat*;

// The fire: a grid of heat cells (0 cold to 1024 hottest, row 0 at the top) fed by a flickering
// seed line near the bottom and advanced in fixed time steps, plus the palette that colours it.
//
// Inputs outside what the program passes are made harmless rather than rejected: a flame width
// is clamped to 0 .. width - 2 when a step uses it, a negative decay cools like a decay of 0,
// and a grid with fewer than 8 rows or 2 columns does not burn at all. No input makes the object
// read or write outside its buffers.
class TFlame2D {
public:
    static constexpr int32_t MaxHeat = 1024;
    static constexpr int32_t PaletteSize = MaxHeat + 1;
    // The built-in colour schemes (FlameSchemes.h, read by FlamePalette.cpp alone, so that a new
    // scheme rebuilds that source only), 0 .. SchemeCount - 1; any other index gets a fallback.
    static const int32_t SchemeCount;

    TFlame2D();
    virtual ~TFlame2D() = default;
    TFlame2D(const TFlame2D&) = delete;
    TFlame2D& operator=(const TFlame2D&) = delete;

    void Resize(int32_t Width, int32_t Height);
    void FreeData();
    // The first cell of row Row; 0 <= Row < height is the caller's duty.
    PDataFormat GetScanLine(int32_t Row) { return FData.data() + std::ptrdiff_t{Row} * FWidth; }
    const TDataFormat* GetScanLine(int32_t Row) const {
        return FData.data() + std::ptrdiff_t{Row} * FWidth;
    }

    void GenerateFlame();
    void Burning(float Seconds);
    void SetFlameWidth(int32_t Cells);
    void SetBurningRate(int32_t Rate);
    // The steps a second that a burning rate gives; rates are clamped to 1 .. 10.
    static constexpr int32_t StepRateOf(int32_t Rate) {
        return 12 * (Rate < 1 ? 1 : Rate > 10 ? 10 : Rate) + 50;
    }
    // How much of the fire is left, 1 (as set) to 0 (out), clamped: a fire burning down has
    // lower, narrower flames over dimmer embers, and none at 0. The width and decay as set stay.
    void SetStrength(float Strength);

    void SelectFlameColor(int32_t Index);
    void DefaultPalette();
    void UpdateColorPos();
    void SetTransparent(bool On);
    void MakePalette();

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t FlameWidth() const { return FFlameWidth; }
    int32_t StepRate() const { return FStepRate; }
    float Strength() const { return FStrength; }
    float Elapsed() const { return FElapsed; }
    bool Transparent() const { return FTransparent; }
    const std::vector<TDataFormat>& Seed() const { return FSeed; }
    const std::array<int32_t, 5>& ColorPos() const { return FColorPos; }
    // Steps taken since creation.
    uint64_t StepCount() const { return FStepCount; }

    // Heat removed per row on the way up; written directly by the decay slider.
    int32_t FDecay = 2;
    // The colour of every heat value, a finished pixel.
    std::array<TGLBGRA, PaletteSize> FPalette{};

private:
    void CalcPalette();
    void SetAllColor(const uint8_t (&Keys)[5][4]);
    void SetColor(int32_t Index, int32_t R, int32_t G, int32_t B, int32_t A);

    int32_t FHeight = 0;
    int32_t FWidth = 0;
    std::vector<TDataFormat> FData;
    std::vector<TDataFormat> FSeed;
    int32_t FSeedJitter = 100;
    float FElapsed = 0.0f;
    int32_t FStepRate = 0;
    int32_t FFlameWidth = 0;
    float FStrength = 1.0f;
    uint64_t FStepCount = 0;

    bool FTransparent = true;
    std::array<TGLBGRA, 5> FColors{};
    std::array<int32_t, 5> FColorPos{};
};

// Maps flame rows Height - 1 down to 0 through the palette into Pixels (Width x Height, row after
// row): pixel row y takes flame row Height - 1 - y, so the fire stands upright in a texture whose
// first row is drawn at the bottom. The flame must be at least Width x Height.
void FlameToPixels(const TFlame2D& Flame, TGLBGRA* Pixels, int32_t Width, int32_t Height);
// The same through another palette of PaletteSize entries.
void FlameToPixels(const TFlame2D& Flame, const TGLBGRA* Palette, TGLBGRA* Pixels, int32_t Width,
                   int32_t Height);

// Each colour of Palette multiplied by its alpha / 255, rounded, into Premultiplied (alpha kept):
// what the colour shows over black, drawn as it is with no blending.
void PremultiplyPalette(const std::array<TGLBGRA, TFlame2D::PaletteSize>& Palette,
                        std::array<TGLBGRA, TFlame2D::PaletteSize>& Premultiplied);
