// SPDX-License-Identifier: MIT
// The fire's settings kept in the settings file without the window's controls.
#include "FireSettings.h"

#include <algorithm>
#include <string>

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
