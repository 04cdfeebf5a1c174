// SPDX-License-Identifier: MIT
// The table of the fire's settings: the settings file of a first run is what it gives, and the
// fire without controls reads a file the way the window's controls do.
#include "FirstRunSettings.h"
#include "SettingsTestSupport.h"

#include <FireSettings.h>
#include <SessionProperties.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace settings_test;

TIniPropStorage modelStorage(const std::string& path, TFireSettings& settings,
                             std::vector<std::string>* changed = nullptr) {
    return TIniPropStorage(path, std::string(FormSettingsSection),
                           FireStoredProperties(settings, [changed](const TSettingRow& row) {
                               if (changed != nullptr) {
                                   changed->emplace_back(row.Control);
                               }
                           }));
}

std::map<std::string, int32_t> stored(const std::vector<TStoredProperty>& properties) {
    std::map<std::string, int32_t> result;
    for (const TStoredProperty& property : properties) {
        result[property.Key] = property.Get();
    }
    return result;
}

// A new row, a changed default or a moved key shows here first.
TEST(FireSettings, FirstRunFileIsWhatTheTableGives) {
    TempFolder home;
    TFireSettings settings = FirstRunFireSettings();
    TIniPropStorage storage = modelStorage(home.file(".cindrova"), settings);
    storage.Restore();
    ASSERT_TRUE(storage.Save());
    EXPECT_EQ(readBytes(home.file(".cindrova")), firstRunSettings());
}

TEST(FireSettings, SessionPropertiesFollowTheRowsStoredPlaces) {
    ASSERT_EQ(FormSettingsSessionProperties.size(), FireSettingCount);
    for (const TSettingRow& row : FireSettingRows) {
        const TSessionProperty& property = FormSettingsSessionProperties[size_t(row.Stored)];
        EXPECT_EQ(property.Component, row.Control);
        EXPECT_EQ(property.Property, row.Property);
    }
}

struct ReadCase {
    const char* name;
    std::string stored;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class FireSettingsRead : public testing::TestWithParam<ReadCase> {};

// The stand-in controls restate how the window's controls take a stored value.
TEST_P(FireSettingsRead, AsTheControlsTakeIt) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, GetParam().stored);
    Controls controls;
    makeStorage(path, controls).Restore();
    TFireSettings settings = FirstRunFireSettings();
    std::vector<std::string> changed;
    modelStorage(path, settings, &changed).Restore();

    const auto model = stored(FireStoredProperties(settings, nullptr));
    for (const auto& [key, value] : stored(controls.properties())) {
        ASSERT_TRUE(model.count(key)) << key;
        EXPECT_EQ(model.at(key), value) << key;
    }
    // A slider's handler runs when its position really changes, as the stand-ins count them.
    const std::map<std::string, int> changes{{"TrackBarBurningRate", controls.rate.changes},
                                             {"TrackBarFlameDecay", controls.decay.changes},
                                             {"TrackBarFlameWidth", controls.width.changes},
                                             {"TrackBarSoundVolume", controls.volume.changes}};
    for (const auto& [control, count] : changes) {
        EXPECT_EQ(std::count(changed.begin(), changed.end(), control), count) << control;
    }
}

const std::string head = "[TApplication.FormSettings]\n";

INSTANTIATE_TEST_SUITE_P(
    Files, FireSettingsRead,
    testing::Values(ReadCase{"FirstRun", firstRunSettings()}, ReadCase{"Empty", ""},
                    ReadCase{"Yellow", head + "MenuYellow_Checked=1\n"},
                    ReadCase{"OrangeAndRed", head + "MenuOrange_Checked=1\nMenuRed_Checked=1\n"},
                    ReadCase{"NoColour", head + "MenuOrange_Checked=0\nMenuRed_Checked=0\n"
                                                "MenuYellow_Checked=0\n"},
                    ReadCase{"RedUnchecked", head + "MenuRed_Checked=0\n"},
                    ReadCase{"OutOfRange", head + "TrackBarBurningRate_Position=-3\n"
                                                  "TrackBarFlameDecay_Position=9\n"
                                                  "TrackBarFlameWidth_Position=20\n"
                                                  "TrackBarSoundVolume_Position=0\n"},
                    ReadCase{"DesignValues", head + "TrackBarFlameWidth_Position=100\n"
                                                    "TrackBarFlameDecay_Position=2\n"},
                    ReadCase{"NotNumbers", head + "MenuMute_Checked=yes\nMenuRed_Checked=2\n"
                                                  "TrackBarFlameWidth_Position=wide\n"
                                                  "TrackBarSoundVolume_Position=0x40\n"
                                                  "TrackBarBurningRate_Position=99999999999\n"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(FireSettings, FirstRunSettingsAreTheDefaults) {
    const TFireSettings settings = FirstRunFireSettings();
    EXPECT_EQ(ColourRow(settings.Color).Control, "MenuRed");
    EXPECT_EQ(settings.Width, SettingRow("TrackBarFlameWidth").Default);
    EXPECT_EQ(settings.Decay, SettingRow("TrackBarFlameDecay").Default);
    EXPECT_EQ(settings.Rate, SettingRow("TrackBarBurningRate").Default);
    EXPECT_EQ(settings.Volume, SettingRow("TrackBarSoundVolume").Default);
    EXPECT_FALSE(settings.Mute);
}

} // namespace
