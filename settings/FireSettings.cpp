// SPDX-License-Identifier: MIT
// The fire's settings kept in the settings file without the window's controls.
#include "FireSettings.h"

#include "FireSettingTable.h"

#include <algorithm>
#include <iterator>
#include <string>

// The table holds together: each control's name is its row's alone, each place in the file is
// taken once, a default lies in its range, each row has an effect, and one colour at most is
// chosen at first run.
static_assert(
    [] {
        constexpr size_t count = std::size(FireSettingTable);
        int32_t chosen = 0;
        for (size_t i = 0; i < count; ++i) {
            const TSettingRow& row = FireSettingTable[i];
            if (row.Stored < 0 || row.Stored >= static_cast<int32_t>(count) ||
                row.Default < row.Min || row.Default > row.Max ||
                (row.Kind == TSettingKind::Colour) != (row.Scheme >= 0) ||
                (row.Kind == TSettingKind::Slider) != (row.Value != nullptr) ||
                (row.Kind == TSettingKind::Check) != (row.Flag != nullptr) ||
                row.Effect.Apply == nullptr) {
                return false;
            }
            for (size_t j = 0; j < i; ++j) {
                if (FireSettingTable[j].Stored == row.Stored ||
                    FireSettingTable[j].Control == row.Control) {
                    return false;
                }
            }
            chosen += row.Kind == TSettingKind::Colour && row.Default != 0 ? 1 : 0;
        }
        return chosen <= 1;
    }(),
    "the settings table does not hold together");

namespace {

// The place of the row of the control named Control; no row of that name is no constant, and the
// build stops.
consteval size_t RowOf(std::string_view Control) {
    for (size_t i = 0; i < std::size(FireSettingTable); ++i) {
        if (FireSettingTable[i].Control == Control) {
            return i;
        }
    }
    throw "the settings table has no row of this control";
}

} // namespace

constinit const std::span<const TSettingRow> FireSettingRows = FireSettingTable;
constinit const size_t FireSettingCount = std::size(FireSettingTable);

constinit const size_t FlameWidthRow = RowOf("TrackBarFlameWidth");
constinit const size_t BurningRateRow = RowOf("TrackBarBurningRate");
constinit const size_t MuteRow = RowOf("MenuMute");
constinit const size_t SoundVolumeRow = RowOf("TrackBarSoundVolume");

int32_t ColourCount() {
    int32_t count = 0;
    for (const TSettingRow& row : FireSettingRows) {
        count += row.Kind == TSettingKind::Colour ? 1 : 0;
    }
    return count;
}

const TSettingRow& ColourRow(int32_t Index) {
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind == TSettingKind::Colour && Index-- == 0) {
            return row;
        }
    }
    return FireSettingRows[0];
}

int32_t SettingValue(const TSettingRow& Row, const TFireSettings& Settings) {
    switch (Row.Kind) {
    case TSettingKind::Colour: {
        int32_t colour = 0;
        for (const TSettingRow& row : FireSettingRows) {
            if (&row == &Row) {
                break;
            }
            colour += row.Kind == TSettingKind::Colour ? 1 : 0;
        }
        return Settings.Color == colour ? 1 : 0;
    }
    case TSettingKind::Check:
        return Settings.*Row.Flag ? 1 : 0;
    case TSettingKind::Slider:
        return Settings.*Row.Value;
    }
    return 0;
}

TFireSettings FirstRunFireSettings() {
    TFireSettings result;
    int32_t colour = 0;
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind == TSettingKind::Colour) {
            if (row.Default != 0) {
                result.Color = colour;
            }
            ++colour;
        } else if (row.Value != nullptr) {
            result.*row.Value = row.Default;
        } else {
            result.*row.Flag = row.Default != 0;
        }
    }
    return result;
}

// Row must be a slider's, since other rows have no Value member. The comparison follows the
// clamping: with a decay of 5, the top of its range, a Value of 9 reports no change.
bool SetSliderValue(TFireSettings& Settings, const TSettingRow& Row, int32_t Value) {
    const int32_t clamped = std::clamp(Value, Row.Min, Row.Max);
    if (Settings.*Row.Value == clamped) {
        return false;
    }
    Settings.*Row.Value = clamped;
    return true;
}

std::vector<TStoredProperty> FireStoredProperties(TFireSettings& Settings,
                                                  std::function<void(const TSettingRow&)> Changed) {
    std::vector<TStoredProperty> result(FireSettingCount);
    int32_t colour = 0;
    for (const TSettingRow& row : FireSettingRows) {
        TStoredProperty& property = result[static_cast<size_t>(row.Stored)];
        property.Key = std::string(row.Control) + "_" + std::string(row.Property);
        property.Default = row.Default;
        TFireSettings* const settings = &Settings;
        switch (row.Kind) {
        case TSettingKind::Colour:
            property.Group = "Colour";
            property.Get = [settings, colour] { return settings->Color == colour ? 1 : 0; };
            property.Set = [settings, colour](int32_t Value) {
                if (Value != 0) {
                    settings->Color = colour;
                } else if (settings->Color == colour) {
                    settings->Color = -1;
                }
            };
            ++colour;
            break;
        case TSettingKind::Check:
            property.Get = [settings, &row] { return settings->*row.Flag ? 1 : 0; };
            property.Set = [settings, &row](int32_t Value) { settings->*row.Flag = Value != 0; };
            break;
        case TSettingKind::Slider:
            property.Get = [settings, &row] { return settings->*row.Value; };
            property.Set = [settings, &row, Changed](int32_t Value) {
                if (SetSliderValue(*settings, row, Value) && Changed) {
                    Changed(row);
                }
            };
            break;
        }
    }
    return result;
}
