// SPDX-License-Identifier: MIT
// The settings store: what a restore assigns, which values it takes, and what a save writes.
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace settings_test;
using namespace std::string_literals;

namespace {

const std::string Section = "[TApplication.FormSettings]\n";

// Restore: the integers each property's Set receives, in the order orange, red, yellow, rate,
// decay, width, volume, mute.
struct RestoreCase {
    const char* name;
    std::optional<std::string> file;
    std::vector<int32_t> received;
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

// A home holding the case's settings file, or none, and the store restored from it.
template <typename Case> class StoreOnFile : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (const auto& file = this->GetParam().file) {
            writeBytes(path, *file);
        }
        storage.Restore();
    }

    TempFolder home;
    const std::string path = home.file(".cindrova");
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
};

class StoreRestore : public StoreOnFile<RestoreCase> {};

TEST_P(StoreRestore, AssignsStoredOrCurrentValues) {
    EXPECT_TRUE(storage.Restored());
    EXPECT_EQ(controls.received, GetParam().received);
}

const std::vector<int32_t> DesignTime{0, 1, 0, 5, 2, 100, 100, 0};

INSTANTIATE_TEST_SUITE_P(
    Files, StoreRestore,
    testing::Values(
        RestoreCase{"NoFile", std::nullopt, DesignTime}, RestoreCase{"EmptyFile", "", DesignTime},
        RestoreCase{
            "Width75", Section + "TrackBarFlameWidth_Position=75\n", {0, 1, 0, 5, 2, 75, 100, 0}},
        RestoreCase{"Muted", Section + "MenuMute_Checked=1\n", {0, 1, 0, 5, 2, 100, 100, 1}},
        // Red comes after orange, so red ends up checked.
        RestoreCase{"OrangeAndRed",
                    Section + "MenuOrange_Checked=1\nMenuRed_Checked=1\n",
                    {1, 1, 0, 5, 2, 100, 100, 0}},
        // Red's key is missing: its current value is read after orange has unchecked it.
        RestoreCase{"OrangeOnly", Section + "MenuOrange_Checked=1\n", {1, 0, 0, 5, 2, 100, 100, 0}},
        RestoreCase{"NoColour",
                    Section + "MenuOrange_Checked=0\nMenuRed_Checked=0\nMenuYellow_Checked=0\n",
                    {0, 0, 0, 5, 2, 100, 100, 0}},
        RestoreCase{"AllStored",
                    Section + "MenuOrange_Checked=0\nMenuRed_Checked=0\nMenuYellow_Checked=1\n"
                              "TrackBarBurningRate_Position=9\nTrackBarFlameDecay_Position=4\n"
                              "TrackBarFlameWidth_Position=60\n"
                              "TrackBarSoundVolume_Position=30\nMenuMute_Checked=1\n",
                    {0, 0, 1, 9, 4, 60, 30, 1}},
        RestoreCase{"LowerCaseNames",
                    "[tapplication.formsettings]\nmenumute_checked=1\n"
                    "trackbarflamewidth_position=60\n",
                    {0, 1, 0, 5, 2, 60, 100, 1}},
        RestoreCase{"Blanks",
                    "  [ TApplication.FormSettings ]  \n \tTrackBarFlameDecay_Position \t= \t4 \t\n"
                    "MenuMute_Checked=   1\n",
                    {0, 1, 0, 5, 4, 100, 100, 1}},
        RestoreCase{"CrLf",
                    "[TApplication.FormSettings]\r\nTrackBarBurningRate_Position=3\r\n"
                    "MenuMute_Checked=1\r\n",
                    {0, 1, 0, 3, 2, 100, 100, 1}},
        RestoreCase{"NoFinalNewline",
                    Section + "TrackBarFlameWidth_Position=80",
                    {0, 1, 0, 5, 2, 80, 100, 0}},
        RestoreCase{"KeysInAnotherSection",
                    "[Other]\nMenuMute_Checked=1\n" + Section + "TrackBarFlameWidth_Position=90\n",
                    {0, 1, 0, 5, 2, 90, 100, 0}},
        RestoreCase{"SectionMissing", "[Other]\nMenuMute_Checked=1\nMenuRed_Checked=0\n",
                    DesignTime},
        RestoreCase{"KeysBeforeAnySection", "MenuMute_Checked=1\n", DesignTime},
        RestoreCase{"FirstOfTwoKeysWins",
                    Section + "TrackBarFlameWidth_Position=70\nTrackBarFlameWidth_Position=90\n",
                    {0, 1, 0, 5, 2, 70, 100, 0}},
        RestoreCase{"FirstOfTwoSectionsWins",
                    Section + "MenuMute_Checked=1\n" + Section + "MenuMute_Checked=0\n",
                    {0, 1, 0, 5, 2, 100, 100, 1}},
        RestoreCase{"CommentedOutKey",
                    Section + ";MenuMute_Checked=1\n#TrackBarFlameWidth_Position=60\n", DesignTime},
        RestoreCase{"GarbageAroundEntries",
                    "\x00\xff\xfe garbage\n"s + Section +
                        "no equals sign\n=5\n\x01\x02\n[unclosed\n"s +
                        "TrackBarSoundVolume_Position=40\n",
                    {0, 1, 0, 5, 2, 100, 40, 0}},
        RestoreCase{"NulInsideValue",
                    Section + "MenuMute_Checked=1\0\nTrackBarFlameDecay_Position=3\n"s,
                    {0, 1, 0, 5, 3, 100, 100, 0}},
        RestoreCase{"EmptyValue", Section + "MenuRed_Checked=\n", {0, 0, 0, 5, 2, 100, 100, 0}}),
    [](const testing::TestParamInfo<RestoreCase>& info) { return info.param.name; });

// The text stored under one key and the integer its property receives.
struct ValueCase {
    const char* name;
    std::string stored;
    int32_t received;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreValue : public testing::TestWithParam<ValueCase> {};

TEST_P(StoreValue, ConvertsWholeDecimalNumbersOnly) {
    const ValueCase& c = GetParam();
    TempFolder home;
    const std::string path = home.file(".cindrova");
    writeBytes(path, Section + "TrackBarFlameWidth_Position=" + c.stored + "\n");
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    ASSERT_EQ(controls.received.size(), 8u);
    EXPECT_EQ(controls.received[5], c.received);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoreValue,
    testing::Values(ValueCase{"Plain", "75", 75}, ValueCase{"Blanks", " 7 ", 7},
                    ValueCase{"Tabs", "\t7\t", 7}, ValueCase{"Plus", "+5", 5},
                    ValueCase{"Minus", "-3", -3}, ValueCase{"LeadingZeros", "0075", 75},
                    ValueCase{"Zero", "0", 0}, ValueCase{"OutOfRange", "99999999999", 0},
                    ValueCase{"Int32Max", "2147483647", 2147483647},
                    ValueCase{"Int32MaxPlusOne", "2147483648", 0},
                    ValueCase{"Int32Min", "-2147483648", -2147483647 - 1},
                    ValueCase{"Int32MinMinusOne", "-2147483649", 0},
                    ValueCase{"ManyDigits", std::string(400, '9'), 0},
                    ValueCase{"Letters", "abc", 0}, ValueCase{"TrailingLetters", "12abc", 0},
                    ValueCase{"Decimal", "1.5", 0}, ValueCase{"Exponent", "1e3", 0},
                    ValueCase{"Hexadecimal", "0x10", 0}, ValueCase{"SignOnly", "-", 0},
                    ValueCase{"TwoSigns", "--3", 0}, ValueCase{"InnerBlank", "7 5", 0},
                    ValueCase{"Empty", "", 0}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// Save: the exact bytes written after a restore from the given file (or none), with the
// controls changed in between as a user would.
struct SaveCase {
    const char* name;
    std::optional<std::string> file;
    std::function<void(Controls&)> change;
    std::string written;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreSave : public StoreOnFile<SaveCase> {};

TEST_P(StoreSave, WritesExactBytes) {
    const SaveCase& c = GetParam();
    if (c.change) {
        c.change(controls);
    }
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(readBytes(path), c.written);
    EXPECT_EQ(home.names(), std::vector<std::string>{".cindrova"}) << "temporary file left";
}

// The first-run entries from yellow on, without and with the Mute key.
const std::string YellowToVolume = "MenuYellow_Checked=0\n"
                                   "TrackBarBurningRate_Position=5\n"
                                   "TrackBarFlameDecay_Position=2\n"
                                   "TrackBarFlameWidth_Position=100\n"
                                   "TrackBarSoundVolume_Position=100\n";
std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return out;
}
const std::string TailFromYellow = YellowToVolume + "MenuMute_Checked=0\n";

INSTANTIATE_TEST_SUITE_P(
    Files, StoreSave,
    testing::Values(
        SaveCase{"FirstRun", std::nullopt, nullptr, standInFirstRun},
        SaveCase{"EmptyFile", "", nullptr, standInFirstRun},
        SaveCase{"SameAsWritten", standInFirstRun, nullptr, standInFirstRun},
        SaveCase{"ChangedBeforeClose", std::nullopt,
                 [](Controls& c) {
                     c.width.position = 80;
                     c.mute = true;
                     c.colour = {false, false, true};
                 },
                 Section + "MenuOrange_Checked=0\nMenuRed_Checked=0\nMenuYellow_Checked=1\n"
                           "TrackBarBurningRate_Position=5\nTrackBarFlameDecay_Position=2\n"
                           "TrackBarFlameWidth_Position=80\nTrackBarSoundVolume_Position=100\n"
                           "MenuMute_Checked=1\n"},
        // What the controls made of the stored values is written, not the stored text.
        SaveCase{"ControlsNormaliseValues",
                 Section + "TrackBarFlameWidth_Position=20\nMenuMute_Checked=7\n"
                           "TrackBarSoundVolume_Position= 0 \n",
                 nullptr,
                 Section + "TrackBarFlameWidth_Position=50\nMenuMute_Checked=1\n"
                           "TrackBarSoundVolume_Position=1\nMenuOrange_Checked=0\n"
                           "MenuRed_Checked=1\nMenuYellow_Checked=0\n"
                           "TrackBarBurningRate_Position=5\nTrackBarFlameDecay_Position=2\n"},
        SaveCase{"ExtraSectionsCommentsAndKeys",
                 "; written by hand\n"
                 "[Other]\nA=1\n b = two words \n\n"
                 "[TApplication.FormSettings]\n; keep me\nMenuRed_Checked=0\n"
                 "UnknownKey = x \nMenuOrange_Checked=1\n\n\n"
                 "[Last]\nodd line\n",
                 nullptr,
                 "; written by hand\n\n"
                 "[Other]\nA=1\n b = two words \n\n"
                 "[TApplication.FormSettings]\n; keep me\nMenuRed_Checked=0\n"
                 "UnknownKey = x \nMenuOrange_Checked=1\n" +
                     TailFromYellow + "\n[Last]\nodd line\n"},
        SaveCase{"SectionMissing", "[Other]\nA=1", nullptr, "[Other]\nA=1\n\n" + standInFirstRun},
        SaveCase{"KeysInAnotherOrder",
                 Section + "MenuMute_Checked=1\nTrackBarFlameWidth_Position=60\n"
                           "MenuRed_Checked=1\n",
                 nullptr,
                 Section + "MenuMute_Checked=1\nTrackBarFlameWidth_Position=60\n"
                           "MenuRed_Checked=1\nMenuOrange_Checked=0\nMenuYellow_Checked=0\n"
                           "TrackBarBurningRate_Position=5\nTrackBarFlameDecay_Position=2\n"
                           "TrackBarSoundVolume_Position=100\n"},
        SaveCase{"NamesKeepTheirSpelling",
                 "[tapplication.formsettings]\n  menumute_checked = 1  \n", nullptr,
                 "[tapplication.formsettings]\nmenumute_checked=1\nMenuOrange_Checked=0\n"
                 "MenuRed_Checked=1\n" +
                     YellowToVolume},
        // Other programs' sections included, every line keeps the ending it had; the lines added
        // end as the file's lines do.
        SaveCase{"CrLfStaysCrLf",
                 "[Other]\r\nA=1\r\n\r\n[TApplication.FormSettings]\r\nMenuMute_Checked=1\r\n",
                 nullptr,
                 "[Other]\r\nA=1\r\n\r\n[TApplication.FormSettings]\r\nMenuMute_Checked=1\r\n"
                 "MenuOrange_Checked=0\r\nMenuRed_Checked=1\r\n" +
                     withCrLf(YellowToVolume)},
        SaveCase{"EachLineKeepsItsEnding",
                 "; by hand\r\n[Other]\nA=1\r\nB=2\n[TApplication.FormSettings]\r\n"
                 "MenuMute_Checked=1\nMenuRed_Checked=1\r\nMenuOrange_Checked=0",
                 nullptr,
                 "; by hand\r\n\r\n[Other]\nA=1\r\nB=2\n\r\n[TApplication.FormSettings]\r\n"
                 "MenuMute_Checked=1\nMenuRed_Checked=1\r\nMenuOrange_Checked=0\r\n" +
                     withCrLf(YellowToVolume)},
        SaveCase{"NewSectionInACrLfFile", "[Other]\r\nA=1\r\n", nullptr,
                 "[Other]\r\nA=1\r\n\r\n" + withCrLf(standInFirstRun)},
        SaveCase{"OneEmptyLineBetweenSections", "[A]\n\n\n\n[B]\nx=1\n[C]", nullptr,
                 "[A]\n\n[B]\nx=1\n\n[C]\n\n" + standInFirstRun},
        SaveCase{"GarbageKept", Section + "bin\x00\x01\xff\n"s + "MenuMute_Checked=1", nullptr,
                 Section + "bin\x00\x01\xff\n"s +
                     "MenuMute_Checked=1\nMenuOrange_Checked=0\nMenuRed_Checked=1\n" +
                     YellowToVolume}),
    [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST(Store, RestoreRunsNoSliderHandlerWithoutAFile) {
    TempFolder home;
    Controls controls;
    TIniPropStorage storage = makeStorage(home.file(".cindrova"), controls);
    storage.Restore();
    EXPECT_EQ(controls.rate.changes + controls.decay.changes + controls.width.changes +
                  controls.volume.changes,
              0);
    EXPECT_EQ(controls.colour, (std::array<bool, 3>{false, true, false}));
}

TEST(Store, SaveBeforeRestoreWritesNothing) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    Controls controls;
    TIniPropStorage fresh = makeStorage(path, controls);
    EXPECT_FALSE(fresh.Restored());
    EXPECT_FALSE(fresh.Save());
    EXPECT_FALSE(fs::exists(path));

    writeBytes(path, "[TApplication.FormSettings]\nMenuMute_Checked=1\n");
    TIniPropStorage another = makeStorage(path, controls);
    EXPECT_FALSE(another.Save());
    EXPECT_EQ(readBytes(path), "[TApplication.FormSettings]\nMenuMute_Checked=1\n");
}

TEST(Store, NextRunRestoresWhatWasSaved) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    {
        Controls first;
        TIniPropStorage storage = makeStorage(path, first);
        storage.Restore();
        first.colour = {true, false, false};
        first.rate.position = 7;
        first.decay.position = 1;
        first.width.position = 66;
        first.volume.position = 45;
        first.mute = true;
        ASSERT_TRUE(storage.Save());
    }
    Controls second;
    TIniPropStorage storage = makeStorage(path, second);
    storage.Restore();
    EXPECT_EQ(second.received, (std::vector<int32_t>{1, 0, 0, 7, 1, 66, 45, 1}));
}

} // namespace
