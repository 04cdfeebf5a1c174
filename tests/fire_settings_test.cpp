// SPDX-License-Identifier: MIT
// The table of the fire's settings: the settings file of a first run is what it gives, and the
// fire without controls reads a file the way the window's controls do.
#include "FirstRunSettings.h"
#include "SettingRows.h"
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
    EXPECT_EQ(readBytes(home.file(".cindrova")), firstRunSettings())
        << "a new setting's key and first-run value belong at the end of " CINDROVA_FIRST_RUN_FILE
           " (edited by hand: it is the tests' own record of a first run)";
}

TEST(FireSettings, SessionPropertiesFollowTheRowsStoredPlaces) {
    ASSERT_EQ(FormSettingsSessionProperties.size(), FireSettingCount);
    for (const TSettingRow& row : FireSettingRows) {
        const TSessionProperty& property = FormSettingsSessionProperties[size_t(row.Stored)];
        EXPECT_EQ(property.Component, row.Control);
        EXPECT_EQ(property.Property, row.Property);
    }
}

std::string key(const TSettingRow& row) {
    return std::string(row.Control) + "_" + std::string(row.Property);
}

// The window's controls as the settings file meets them, one stand-in per row, made from its row
// as the window makes its control: the colour items one radio group (checking one unchecks the
// others, unchecking one touches no other), a slider that clamps to its row's range and counts the
// real changes of its position (those run its handler), a check mark that any value but 0 checks.
// They start at the rows' first-run values.
class RowControls {
public:
    RowControls() {
        for (const TSettingRow& row : FireSettingRows) {
            m_value[key(row)] = row.Default;
        }
    }

    std::vector<TStoredProperty> properties() {
        std::vector<TStoredProperty> result(FireSettingCount);
        for (const TSettingRow& row : FireSettingRows) {
            result[size_t(row.Stored)] = {key(row), [this, &row] { return m_value[key(row)]; },
                                          [this, &row](int32_t v) { take(row, v); }, row.Default,
                                          row.Kind == TSettingKind::Colour ? "Colour" : ""};
        }
        return result;
    }

    int changes(const TSettingRow& row) const {
        const auto found = m_changes.find(key(row));
        return found == m_changes.end() ? 0 : found->second;
    }

private:
    void take(const TSettingRow& row, int32_t v) {
        int32_t& value = m_value[key(row)];
        if (row.Kind == TSettingKind::Slider) {
            const int32_t clamped = std::clamp(v, row.Min, row.Max);
            m_changes[key(row)] += clamped != value ? 1 : 0;
            value = clamped;
            return;
        }
        if (row.Kind == TSettingKind::Colour && v != 0) {
            for (const TSettingRow& other : settingRows({TSettingKind::Colour})) {
                m_value[key(other)] = 0;
            }
        }
        value = v != 0 ? 1 : 0;
    }

    std::map<std::string, int32_t> m_value;
    std::map<std::string, int> m_changes;
};

struct ReadCase {
    std::string name;
    std::string stored;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class FireSettingsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(FireSettingsRead, AsTheControlsTakeIt) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, GetParam().stored);
    RowControls controls;
    TIniPropStorage(path, std::string(FormSettingsSection), controls.properties()).Restore();
    TFireSettings settings = FirstRunFireSettings();
    std::vector<std::string> changed;
    modelStorage(path, settings, &changed).Restore();

    const auto model = stored(FireStoredProperties(settings, nullptr));
    const auto expected = stored(controls.properties());
    for (const TSettingRow& row : FireSettingRows) {
        EXPECT_EQ(model.at(key(row)), expected.at(key(row))) << key(row);
        // A slider's handler runs when its position really changes.
        EXPECT_EQ(std::count(changed.begin(), changed.end(), row.Control), controls.changes(row))
            << row.Control;
    }
}

const std::string head = "[TApplication.FormSettings]\n";

// Each colour chosen alone, none chosen, every slider just out of its range at either end, and
// files with particular mixtures.
std::vector<ReadCase> readCases() {
    std::vector<ReadCase> cases{{"FirstRun", firstRunSettings()}, {"Empty", ""}};
    std::string noColour = head;
    for (const TSettingRow& row : settingRows({TSettingKind::Colour})) {
        cases.push_back({"Only" + std::string(row.Control), head + key(row) + "=1\n"});
        noColour += key(row) + "=0\n";
    }
    cases.push_back({"NoColour", noColour});
    std::string below = head;
    std::string above = head;
    for (const TSettingRow& row : settingRows({TSettingKind::Slider})) {
        below += key(row) + "=" + std::to_string(row.Min - 1) + "\n";
        above += key(row) + "=" + std::to_string(row.Max + 1) + "\n";
    }
    cases.push_back({"BelowRange", below});
    cases.push_back({"AboveRange", above});
    cases.push_back({"OrangeAndRed", head + "MenuOrange_Checked=1\nMenuRed_Checked=1\n"});
    cases.push_back({"RedUnchecked", head + "MenuRed_Checked=0\n"});
    cases.push_back({"DesignValues", head + "TrackBarFlameWidth_Position=100\n"
                                            "TrackBarFlameDecay_Position=2\n"});
    cases.push_back({"NotNumbers", head + "MenuMute_Checked=yes\nMenuRed_Checked=2\n"
                                          "TrackBarFlameWidth_Position=wide\n"
                                          "TrackBarSoundVolume_Position=0x40\n"
                                          "TrackBarBurningRate_Position=99999999999\n"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, FireSettingsRead, testing::ValuesIn(readCases()),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             return info.param.name;
                         });

TEST(FireSettings, FirstRunColourIsRed) {
    EXPECT_EQ(ColourRow(FirstRunFireSettings().Color).Control, "MenuRed");
}

// Each slider and check mark starts at its row's first-run value, in the field its row names.
class FirstRunValue : public testing::TestWithParam<TSettingRow> {};

TEST_P(FirstRunValue, IsTheRowsDefault) {
    const TSettingRow& row = GetParam();
    const TFireSettings settings = FirstRunFireSettings();
    if (row.Value != nullptr) {
        EXPECT_EQ(settings.*row.Value, row.Default);
    } else {
        EXPECT_EQ(settings.*row.Flag, row.Default != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstRunValue,
    testing::ValuesIn(settingRows({TSettingKind::Slider, TSettingKind::Check})), settingRowName);

} // namespace
