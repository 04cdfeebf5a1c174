// SPDX-License-Identifier: MIT
// The fire's settings: their values, and the one table that names, bounds and stores each of them.
// The menu, the slider panels, the command line, the settings file and the fire drawn into
// another program's window all read this table; nothing else lists the settings.
#pragma once

#include <IniPropStorage.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

// The fire's settings as plain values: what the window's controls show, and what the fire in
// another program's window burns with.
struct TFireSettings {
    // The colour row chosen, counting only the colour rows in table order; -1 for none, which
    // leaves the flame the colours it was created with.
    int32_t Color = -1;
    int32_t Width = 0;
    int32_t Decay = 0;
    int32_t Rate = 0;
    int32_t Volume = 0;
    bool Mute = false;

    bool operator==(const TFireSettings&) const = default;
};

// What a change of a setting does to the fire. The fire carries these out; each row of the table
// names the one its setting has.
class TFireEffects {
public:
    // The flame's width in cells, from the width slider's position; a new width clears the field.
    virtual void FlameWidth(const TFireSettings& Settings) = 0;
    virtual void FlameDecay(const TFireSettings& Settings) = 0;
    // The flame's burning rate, and how busy the live fire's snaps are.
    virtual void BurningRate(const TFireSettings& Settings) = 0;
    // The chosen colour's palette; with none chosen the flame keeps the colours it has.
    virtual void FlameColour(const TFireSettings& Settings) = 0;
    // The sound's gain, from the volume and the mute mark.
    virtual void SoundVolume(const TFireSettings& Settings) = 0;

protected:
    ~TFireEffects() = default;
};

// A row's effect. It has no default: a row that names none does not compile.
struct TSettingEffect {
    using TApply = void (TFireEffects::*)(const TFireSettings&);
    // Implicit, so that a row reads .Effect = &TFireEffects::FlameDecay.
    constexpr TSettingEffect(TApply Effect) : Apply(Effect) {}
    TApply Apply;
};

// A colour is one item of a radio group in the Flame menu, a check mark one checkable item, a
// slider a panel of its own, opened from a menu item.
enum class TSettingKind { Colour, Check, Slider };

// One setting, or one colour of the colour setting.
struct TSettingRow {
    TSettingKind Kind;
    // The control's object name and its property the settings file keeps, under the key
    // "Control_Property".
    std::string_view Control;
    std::string_view Property;
    // The key's place in the settings file's section, from 0.
    int32_t Stored;
    // The menu that holds the item, and the item's caption. A colour or a check mark is the item
    // itself; a slider's panel is opened by the item named Item.
    std::string_view Menu;
    std::string_view Caption;
    std::string_view Item = {};
    // On the command line: the option's name (for a colour, its value of --color) and what
    // --help calls it; none when empty.
    std::string_view Option = {};
    std::string_view Help = {};
    // The range and the value at first run; a colour is 1 when it is the one chosen then.
    int32_t Min = 0;
    int32_t Max = 1;
    int32_t Default = 0;
    // A slider's panel: its object name, its caption and its slider's tick interval, line step
    // and page step.
    std::string_view Panel = {};
    std::string_view PanelCaption = {};
    int32_t Tick = 1;
    int32_t Line = 1;
    int32_t Page = 1;
    // What a slider's high end means, in a word, where a scale is labelled (the screen saver's
    // settings): "Wide", "Fast". Needed by a slider with an option.
    std::string_view HighLabel = {};
    // A colour's palette scheme in the flame, and its menu swatch as 0xRRGGBB.
    int32_t Scheme = -1;
    uint32_t Swatch = 0;
    // The value a slider or a check mark keeps.
    int32_t TFireSettings::*Value = nullptr;
    bool TFireSettings::*Flag = nullptr;
    // What a change of the setting does to the fire.
    TSettingEffect Effect;
};

// Rows in menu order; Stored gives the order of the settings file.
inline constexpr TSettingRow FireSettingRows[] = {
    {.Kind = TSettingKind::Slider,
     .Control = "TrackBarFlameWidth",
     .Property = "Position",
     .Stored = 5,
     .Menu = "MenuFlame",
     .Caption = "Width...",
     .Item = "MenuWidth",
     .Option = "width",
     .Help = "Flame width",
     .Min = 50,
     .Max = 100,
     .Default = 100,
     .Panel = "GroupBoxFlameWidth",
     .PanelCaption = "  Flame Width",
     .Tick = 5,
     .HighLabel = "Wide",
     .Value = &TFireSettings::Width,
     .Effect = &TFireEffects::FlameWidth},
    {.Kind = TSettingKind::Slider,
     .Control = "TrackBarFlameDecay",
     .Property = "Position",
     .Stored = 4,
     .Menu = "MenuFlame",
     .Caption = "Decay...",
     .Item = "MenuDecay",
     .Option = "decay",
     .Help = "Flame decay",
     .Min = 1,
     .Max = 5,
     .Default = 2,
     .Panel = "GroupBoxFlameDecay",
     .PanelCaption = "  Flame Decay",
     .HighLabel = "Low",
     .Value = &TFireSettings::Decay,
     .Effect = &TFireEffects::FlameDecay},
    {.Kind = TSettingKind::Slider,
     .Control = "TrackBarBurningRate",
     .Property = "Position",
     .Stored = 3,
     .Menu = "MenuFlame",
     .Caption = "Rate...",
     .Item = "MenuRate",
     .Option = "rate",
     .Help = "Burning rate",
     .Min = 1,
     .Max = 10,
     .Default = 5,
     .Panel = "GroupBoxBurningRate",
     .PanelCaption = "  Burning Rate",
     .HighLabel = "Fast",
     .Value = &TFireSettings::Rate,
     .Effect = &TFireEffects::BurningRate},
    {.Kind = TSettingKind::Colour,
     .Control = "MenuRed",
     .Property = "Checked",
     .Stored = 1,
     .Menu = "MenuFlame",
     .Caption = "Red",
     .Option = "red",
     .Default = 1,
     .Scheme = 3,
     .Swatch = 0xFF0000,
     .Effect = &TFireEffects::FlameColour},
    {.Kind = TSettingKind::Colour,
     .Control = "MenuOrange",
     .Property = "Checked",
     .Stored = 0,
     .Menu = "MenuFlame",
     .Caption = "Orange",
     .Option = "orange",
     .Scheme = 4,
     .Swatch = 0xFF7F00,
     .Effect = &TFireEffects::FlameColour},
    {.Kind = TSettingKind::Colour,
     .Control = "MenuYellow",
     .Property = "Checked",
     .Stored = 2,
     .Menu = "MenuFlame",
     .Caption = "Yellow",
     .Option = "yellow",
     .Scheme = 5,
     .Swatch = 0xFFFF00,
     .Effect = &TFireEffects::FlameColour},
    {.Kind = TSettingKind::Check,
     .Control = "MenuMute",
     .Property = "Checked",
     .Stored = 7,
     .Menu = "MenuSound",
     .Caption = "Mute",
     .Flag = &TFireSettings::Mute,
     .Effect = &TFireEffects::SoundVolume},
    {.Kind = TSettingKind::Slider,
     .Control = "TrackBarSoundVolume",
     .Property = "Position",
     .Stored = 6,
     .Menu = "MenuSound",
     .Caption = "Volume...",
     .Item = "MenuVolume",
     .Min = 1,
     .Max = 100,
     .Default = 100,
     .Panel = "GroupBoxSoundVolume",
     .PanelCaption = "Sound Volume",
     .Tick = 2,
     .Line = 2,
     .Page = 5,
     .Value = &TFireSettings::Volume,
     .Effect = &TFireEffects::SoundVolume},
};

inline constexpr size_t FireSettingCount = std::size(FireSettingRows);

// The translation context of the table's texts that a person reads (captions, panels' captions,
// options' help); the spaces that pad a caption are kept as they are, not translated.
inline constexpr std::string_view FireSettingTextContext = "FireSettings";

// The colour rows, counted in table order.
constexpr int32_t ColourCount() {
    int32_t count = 0;
    for (const TSettingRow& row : FireSettingRows) {
        count += row.Kind == TSettingKind::Colour ? 1 : 0;
    }
    return count;
}

// The colour row number Index; Index is 0 .. ColourCount() - 1.
constexpr const TSettingRow& ColourRow(int32_t Index) {
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind == TSettingKind::Colour && Index-- == 0) {
            return row;
        }
    }
    return FireSettingRows[0];
}

// The rows the code reaches by name, by their places in the table; each is checked against its
// control's name below, so a row moved or renamed stops the build.
inline constexpr size_t FlameWidthRow = 0;
inline constexpr size_t BurningRateRow = 2;
inline constexpr size_t MuteRow = 6;
inline constexpr size_t SoundVolumeRow = 7;
static_assert(FireSettingRows[FlameWidthRow].Control == "TrackBarFlameWidth" &&
              FireSettingRows[BurningRateRow].Control == "TrackBarBurningRate" &&
              FireSettingRows[MuteRow].Control == "MenuMute" &&
              FireSettingRows[SoundVolumeRow].Control == "TrackBarSoundVolume");

// The row's value in Settings as its control shows it (a colour row 1 when it is the one chosen).
constexpr int32_t SettingValue(const TSettingRow& Row, const TFireSettings& Settings) {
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

// The settings of a first run.
constexpr TFireSettings FirstRunFireSettings() {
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

// The table holds together: each control's name is its row's alone, each place in the file is
// taken once, a default lies in its range, each row has an effect, and one colour at most is
// chosen at first run.
constexpr bool FireSettingRowsHoldTogether() {
    int32_t chosen = 0;
    for (size_t i = 0; i < FireSettingCount; ++i) {
        const TSettingRow& row = FireSettingRows[i];
        if (row.Stored < 0 || row.Stored >= static_cast<int32_t>(FireSettingCount) ||
            row.Default < row.Min || row.Default > row.Max ||
            (row.Kind == TSettingKind::Colour) != (row.Scheme >= 0) ||
            (row.Kind == TSettingKind::Slider) != (row.Value != nullptr) ||
            (row.Kind == TSettingKind::Check) != (row.Flag != nullptr) ||
            row.Effect.Apply == nullptr) {
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if (FireSettingRows[j].Stored == row.Stored ||
                FireSettingRows[j].Control == row.Control) {
                return false;
            }
        }
        chosen += row.Kind == TSettingKind::Colour && row.Default != 0 ? 1 : 0;
    }
    return chosen <= 1;
}
static_assert(FireSettingRowsHoldTogether());

// A slider's new value as its control takes it: clamped to the row's range. True when the value
// really changed, which is when the slider's change handler runs.
bool SetSliderValue(TFireSettings& Settings, const TSettingRow& Row, int32_t Value);

// The settings as the settings file meets the window's controls, for a fire that has none: a
// colour is one item of a radio group (checking one unchecks the others; unchecking the chosen
// one leaves none chosen), a slider is set by SetSliderValue and calls Changed with its row when
// its value really changed, a check mark takes any value but 0 as checked. In the file's order.
std::vector<TStoredProperty> FireStoredProperties(TFireSettings& Settings,
                                                  std::function<void(const TSettingRow&)> Changed);
