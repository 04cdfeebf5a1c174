// SPDX-License-Identifier: MIT
// The fire's settings: their values, and the one table that names, bounds and stores each of them.
// The menu, the slider panels, the command line, the settings file and the fire drawn into
// another program's window all read this table; nothing else lists the settings. The rows
// themselves are in FireSettingTable.h, which only the sources that check them at compile time
// include, so that a new row rebuilds those and not every reader.
#pragma once

#include <IniPropStorage.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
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
extern const std::span<const TSettingRow> FireSettingRows;
extern const size_t FireSettingCount;

// The translation context of the table's texts that a person reads (captions, panels' captions,
// options' help); the spaces that pad a caption are kept as they are, not translated.
inline constexpr std::string_view FireSettingTextContext = "FireSettings";

// The colour rows, counted in table order.
int32_t ColourCount();
// The colour row number Index; Index is 0 .. ColourCount() - 1.
const TSettingRow& ColourRow(int32_t Index);
// The rows the code reaches by name, by their places in the table. Each is found by its control's
// name when FireSettings.cpp compiles, so a row renamed or gone stops the build, and a row moved
// rebuilds that file alone.
extern const size_t FlameWidthRow;
extern const size_t BurningRateRow;
extern const size_t MuteRow;
extern const size_t SoundVolumeRow;
// The row's value in Settings as its control shows it (a colour row 1 when it is the one chosen).
int32_t SettingValue(const TSettingRow& Row, const TFireSettings& Settings);
// The settings of a first run.
TFireSettings FirstRunFireSettings();

// A slider's new value as its control takes it: clamped to the row's range. True when the value
// really changed, which is when the slider's change handler runs.
bool SetSliderValue(TFireSettings& Settings, const TSettingRow& Row, int32_t Value);

// The settings as the settings file meets the window's controls, for a fire that has none: a
// colour is one item of a radio group (checking one unchecks the others; unchecking the chosen
// one leaves none chosen), a slider is set by SetSliderValue and calls Changed with its row when
// its value really changed, a check mark takes any value but 0 as checked. In the file's order.
std::vector<TStoredProperty> FireStoredProperties(TFireSettings& Settings,
                                                  std::function<void(const TSettingRow&)> Changed);
