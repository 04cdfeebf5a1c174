// SPDX-License-Identifier: MIT
// The settings store: what a restore assigns, which values it takes, and what a save writes.
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace settings_test;
using namespace std::string_literals;

namespace {

// Runs a settings store over temporary files and checks both of its ends: the integers a restore
// hands to the controls, and the bytes a save leaves on disk. The restore, save and merge suites
// share one fixture, which writes the case's file and restores from it before the test body runs;
// the body then changes the controls, or the file, and saves. The value suite builds its own
// one-key file, and the single tests at the end cover notes, untouched files and calls made out of
// order. A save depends on an earlier restore on the same store, and it takes the values from the
// controls as they stand when it is called.
const std::string Section = "[TApplication.FormSettings]\n";

// Restore: the integers each property's Set receives, in the order orange, red, yellow, rate,
// decay, width, volume, mute.
struct RestoreCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and use
    // characters GoogleTest accepts there: letters and digits, no blanks or dashes.
    const char* name;
    // No value means that no file is made; an empty string makes a file of zero bytes. The two are
    // separate cases.
    std::optional<std::string> file;
    // Holds eight numbers even when the file names fewer keys, because a property whose key is
    // missing is assigned its own current value.
    std::vector<int32_t> received;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

// A home holding the case's settings file, or none, and the store restored from it.
template <typename Case> class StoreOnFile : public testing::TestWithParam<Case> {
protected:
    // Runs after the members below are constructed, so the path and the store are ready. The file
    // has to be written before the restore, or the store would start from an empty folder.
    void SetUp() override {
        // GetParam comes from a base class that depends on Case, so the compiler finds it only
        // through "this->".
        if (const auto& file = this->GetParam().file) {
            writeBytes(path, *file);
        }
        storage.Restore();
    }

    // The order of these four members matters: the path is made from the folder, and the store
    // from the path and the controls. Destruction runs the other way round, so the store goes
    // before the controls and the folder it was built on.
    TempFolder home;
    const std::string path = home.file(".cindrova");
    Controls controls;
    // Later changes to the controls reach a save through this store, so it needs these same
    // controls, not another set.
    TIniPropStorage storage = makeStorage(path, controls);
};

class StoreRestore : public StoreOnFile<RestoreCase> {};

// The restore has already happened in SetUp; the body just looks at its outcome.
TEST_P(StoreRestore, AssignsStoredOrCurrentValues) {
    EXPECT_TRUE(storage.Restored());
    EXPECT_EQ(controls.received, GetParam().received);
}

// What the controls hold before a restore: red checked, rate 5, decay 2, width and volume 100, not
// muted. A case that expects this list says that its file changed nothing.
const std::vector<int32_t> DesignTime{0, 1, 0, 5, 2, 100, 100, 0};

// Several cases depend on what does not disturb the reading. In GarbageAroundEntries the line
// "[unclosed" starts no new section, so the volume of 40 after it still counts. In NulInsideValue
// the text "1" plus a NUL byte is no number, so mute takes its default 0, while the decay of 3 on
// the next line is read. Literals with a NUL byte need the s suffix: as plain C strings they would
// end at that byte and the rest of the file would be lost.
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
        RestoreCase{"LaterOfTwoKeysWins",
                    Section + "TrackBarFlameWidth_Position=70\nTrackBarFlameWidth_Position=90\n",
                    {0, 1, 0, 5, 2, 90, 100, 0}},
        // Two sections read as one: each key from the later that has it.
        RestoreCase{"TwoSectionsReadAsOne",
                    Section + "MenuMute_Checked=1\nTrackBarFlameDecay_Position=4\n" + Section +
                        "MenuMute_Checked=0\nTrackBarFlameWidth_Position=60\n",
                    {0, 1, 0, 5, 4, 60, 100, 0}},
        RestoreCase{"SectionsAnotherSectionApart",
                    Section + "TrackBarBurningRate_Position=3\n[Other]\nx=1\n" +
                        "[tapplication.formsettings]\nTrackBarBurningRate_Position=8\n",
                    {0, 1, 0, 8, 2, 100, 100, 0}},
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
        RestoreCase{"EmptyValueTakesTheDefault", Section + "MenuRed_Checked=\n", DesignTime}),
    [](const testing::TestParamInfo<RestoreCase>& info) { return info.param.name; });

// The text stored under one key, what its control ends with, and whether the restore notes that
// the text is no number (and the default was taken instead).
struct ValueCase {
    const char* name;
    const char* key;
    // Put into the file unquoted and unchanged right after the "=", so blanks and tabs here are
    // part of the test. An empty text gives a line that ends at the "=".
    std::string stored;
    // Read back from the control after the restore, so it is the value after clamping.
    int32_t taken;
    // Clamping alone is not noted: "-3" for the width ends as 50 with no note, while "abc" ends as
    // 100 with one.
    bool noted;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreValue : public testing::TestWithParam<ValueCase> {};

// Does not use the shared fixture, because its file is put together from a key and a text instead
// of being given whole.
TEST_P(StoreValue, TakesNumbersClampedAndTheDefaultForAnythingElse) {
    const ValueCase& c = GetParam();
    TempFolder home;
    const std::string path = home.file(".cindrova");
    // The other seven keys are left out and keep their current values without a note, so a note
    // found below can only be about this key.
    writeBytes(path, Section + c.key + "=" + c.stored + "\n");
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    ASSERT_TRUE(storage.Restored());
    // Stays empty if no property has the key, so a misspelt key in a case fails the comparison
    // instead of matching a leftover 0.
    std::optional<int32_t> taken;
    for (const TStoredProperty& property : controls.properties()) {
        if (property.Key == c.key) {
            taken = property.Get();
        }
    }
    EXPECT_EQ(taken, c.taken);
    if (c.noted) {
        // Has to stop the test on failure, since the next line takes the first note.
        ASSERT_EQ(storage.RestoreNotes().size(), 1u);
        const std::string& note = storage.RestoreNotes()[0];
        EXPECT_NE(note.find(c.key), std::string::npos) << note;
        // The blank in front makes the number start a word: for a default of 5 a note that merely
        // contains "15" does not match.
        EXPECT_NE(note.find(" " + std::to_string(c.taken)), std::string::npos) << note;
        EXPECT_EQ(note.find('\n'), std::string::npos) << "one line: " << note;
    } else {
        // Compares whole lists instead of sizes, so a failure prints the unexpected note.
        EXPECT_EQ(storage.RestoreNotes(), std::vector<std::string>{});
    }
}

// The cases below expect the width to stay within 50 to 100, with 100 as its default.
constexpr const char* Width = "TrackBarFlameWidth_Position";
// The cases below expect the rate to stay within 1 to 10, with 5 as its default.
constexpr const char* Rate = "TrackBarBurningRate_Position";

// The long numbers check that size is judged without overflow. 2147483648 is one past the largest
// int32_t; if it wrapped it would turn negative and clamp to 1, but 10 is expected. Four hundred
// nines fit no integer type and still count as a number, clamped to 100. Four hundred zeros and a
// 7 are just 7, so length alone does not make a number large. A check mark takes any number other
// than 0 as checked in the case with 7, but a word such as "yes" gives the default and a note.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoreValue,
    testing::Values(
        ValueCase{"Plain", Width, "75", 75, false}, ValueCase{"Blanks", Width, " 77 ", 77, false},
        ValueCase{"Tabs", Width, "\t66\t", 66, false}, ValueCase{"Plus", Width, "+55", 55, false},
        ValueCase{"LeadingZeros", Width, "0075", 75, false},
        // A number out of range is clamped, however long it is.
        ValueCase{"BelowTheRange", Width, "-3", 50, false},
        ValueCase{"Zero", Width, "0", 50, false},
        ValueCase{"FarAboveInt32", Rate, "99999999999", 10, false},
        ValueCase{"FarBelowInt32", Rate, "-99999999999", 1, false},
        ValueCase{"Int32Max", Rate, "2147483647", 10, false},
        ValueCase{"Int32MaxPlusOne", Rate, "2147483648", 10, false},
        ValueCase{"ManyDigits", Width, std::string(400, '9'), 100, false},
        ValueCase{"ManyZeros", Rate, std::string(400, '0') + "7", 7, false},
        // Anything else is no number: the row's default.
        ValueCase{"Letters", Width, "abc", 100, true},
        ValueCase{"Hexadecimal", "TrackBarSoundVolume_Position", "0x40", 100, true},
        ValueCase{"TrailingLetters", Rate, "8abc", 5, true},
        ValueCase{"Decimal", "TrackBarFlameDecay_Position", "3.5", 2, true},
        ValueCase{"Exponent", "TrackBarFlameDecay_Position", "1e3", 2, true},
        ValueCase{"SignOnly", Width, "-", 100, true}, ValueCase{"TwoSigns", Rate, "--3", 5, true},
        ValueCase{"InnerBlank", Width, "7 5", 100, true}, ValueCase{"Empty", Rate, "", 5, true},
        ValueCase{"Binary", Width, "\x01\xff", 100, true},
        ValueCase{"CheckMarkWord", "MenuRed_Checked", "yes", 1, true},
        ValueCase{"MuteWord", "MenuMute_Checked", "on", 0, true},
        ValueCase{"CheckMarkNumber", "MenuMute_Checked", "7", 1, false}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// Save: the exact bytes written after a restore from the given file (or none), with the
// controls changed in between as a user would.
struct SaveCase {
    const char* name;
    std::optional<std::string> file;
    // May be empty, which stands for a user who touched nothing between start and close.
    std::function<void(Controls&)> change;
    std::string written;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreSave : public StoreOnFile<SaveCase> {};

// SetUp has already written the file and restored from it, so the change below falls between
// restore and save.
TEST_P(StoreSave, WritesExactBytes) {
    const SaveCase& c = GetParam();
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    if (c.change) {
        c.change(controls);
    }
    // True is expected too when the file already holds the right values, as in SameAsWritten.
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
// Expects text with bare line feeds: "A=1\n" becomes "A=1\r\n", but a line that already ends in
// "\r\n" would get a second carriage return.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return out;
}
// Mute is the last entry of a first run, so it can be left off the end. Cases whose file already
// has a Mute line use the shorter text, because a key that is there is not added again.
const std::string TailFromYellow = YellowToVolume + "MenuMute_Checked=0\n";

// A file edited by hand: a leading comment, blanks around "=", another program's section, a
// mixture of line endings, blank lines at the end, and every value the program keeps.
const std::string HandEdited = "; my fire\n"
                               "[TApplication.FormSettings]\n"
                               "MenuOrange_Checked = 1\n"
                               "MenuRed_Checked = 0\n"
                               "MenuYellow_Checked = 0\n"
                               "\n"
                               "; slower\n"
                               "TrackBarBurningRate_Position=0003\r\n"
                               "TrackBarFlameDecay_Position = 4\n"
                               "TrackBarFlameWidth_Position  =  60\n"
                               "TrackBarSoundVolume_Position=40\n"
                               "\tMenuMute_Checked=1 \r\n"
                               "\n"
                               "[Other]\n"
                               "x = 1\n"
                               "\n\n";

// Changes the first match and no later one. If the fragment is not found the text comes back as it
// was, so the fragment must repeat the blanks and line ending of the original exactly.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Keys already in the file are set where they stand, and missing ones follow the section's last
// line that is not blank, in the order of a first run. ControlsNormaliseValues shows the first
// part: a width of 20 is written as 50, mute 7 as 1, and " 0 " for the volume as " 1 " with its
// blanks kept; the five missing entries then follow. In SectionMissing the last line "A=1" has no
// line ending, so it gets one, then an empty line, then the new section. In EachLineKeepsItsEnding
// the unfinished last line is likewise closed before the added lines.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreSave,
    testing::Values(
        SaveCase{"FirstRun", std::nullopt, nullptr, standInFirstRun},
        SaveCase{"EmptyFile", "", nullptr, standInFirstRun},
        SaveCase{"SameAsWritten", standInFirstRun, nullptr, standInFirstRun},
        SaveCase{"ChangedBeforeClose", std::nullopt,
                 [](Controls& c) {
                     // Set directly on the control, as the save reads the position from there.
                     c.width.position = 80;
                     c.mute = true;
                     // The three flags are orange, red and yellow. They are set together because
                     // red is checked at the start, and setting yellow alone would leave two
                     // colours chosen.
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
                           "TrackBarSoundVolume_Position= 1 \nMenuOrange_Checked=0\n"
                           "MenuRed_Checked=1\nMenuYellow_Checked=0\n"
                           "TrackBarBurningRate_Position=5\nTrackBarFlameDecay_Position=2\n"},
        SaveCase{"ExtraSectionsCommentsAndKeys",
                 "; written by hand\n"
                 "[Other]\nA=1\n b = two words \n\n"
                 "[TApplication.FormSettings]\n; keep me\nMenuRed_Checked=0\n"
                 "UnknownKey = x \nMenuOrange_Checked=1\n\n\n"
                 "[Last]\nodd line\n",
                 nullptr,
                 "; written by hand\n"
                 "[Other]\nA=1\n b = two words \n\n"
                 "[TApplication.FormSettings]\n; keep me\nMenuRed_Checked=0\n"
                 "UnknownKey = x \nMenuOrange_Checked=1\n" +
                     TailFromYellow + "\n\n[Last]\nodd line\n"},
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
                 "[tapplication.formsettings]\n  menumute_checked = 1  \nMenuOrange_Checked=0\n"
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
                 "; by hand\r\n[Other]\nA=1\r\nB=2\n[TApplication.FormSettings]\r\n"
                 "MenuMute_Checked=1\nMenuRed_Checked=1\r\nMenuOrange_Checked=0\r\n" +
                     withCrLf(YellowToVolume)},
        SaveCase{"NewSectionInACrLfFile", "[Other]\r\nA=1\r\n", nullptr,
                 "[Other]\r\nA=1\r\n\r\n" + withCrLf(standInFirstRun)},
        // Blank lines stay where they were; one empty line comes before a section added.
        SaveCase{"BlankLinesStay", "[A]\n\n\n\n[B]\nx=1\n[C]", nullptr,
                 "[A]\n\n\n\n[B]\nx=1\n[C]\n\n" + standInFirstRun},
        // Only the changed line changes, and it keeps its blanks and its ending.
        SaveCase{"ChangedLineKeepsItsLayout", HandEdited,
                 [](Controls& c) {
                     // The file has width 60 and mute 1, so these are the two lines that differ.
                     // The rate stays spelled "0003", because its value is still 3.
                     c.width.position = 80;
                     c.mute = false;
                 },
                 replaced(replaced(HandEdited, "TrackBarFlameWidth_Position  =  60",
                                   "TrackBarFlameWidth_Position  =  80"),
                          "\tMenuMute_Checked=1 \r\n", "\tMenuMute_Checked=0 \r\n")},
        SaveCase{"KeyAddedAfterTheSectionsLastLine",
                 "; mine\n\n" + Section + "MenuMute_Checked = 1\n\n\n", nullptr,
                 "; mine\n\n" + Section +
                     "MenuMute_Checked = 1\nMenuOrange_Checked=0\n"
                     "MenuRed_Checked=1\n" +
                     YellowToVolume + "\n\n"},
        // The entry read is the one set; keys missing go to the section's last occurrence.
        SaveCase{"TwoSectionsSetWhereRead",
                 Section + "MenuMute_Checked=1\nTrackBarFlameWidth_Position=70\n[Other]\nx=1\n" +
                     Section + "TrackBarFlameWidth_Position=90\n",
                 [](Controls& c) {
                     // The width read was 90, from the later section, so that line becomes 80 and
                     // the earlier 70 stays.
                     c.width.position = 80;
                     // Mute is found in the first section alone, so it is changed there and not
                     // added to the second.
                     c.mute = false;
                 },
                 Section + "MenuMute_Checked=0\nTrackBarFlameWidth_Position=70\n[Other]\nx=1\n" +
                     Section +
                     "TrackBarFlameWidth_Position=80\nMenuOrange_Checked=0\nMenuRed_Checked=1\n"
                     "MenuYellow_Checked=0\nTrackBarBurningRate_Position=5\n"
                     "TrackBarFlameDecay_Position=2\nTrackBarSoundVolume_Position=100\n"},
        SaveCase{"GarbageKept", Section + "bin\x00\x01\xff\n"s + "MenuMute_Checked=1", nullptr,
                 Section + "bin\x00\x01\xff\n"s +
                     "MenuMute_Checked=1\nMenuOrange_Checked=0\nMenuRed_Checked=1\n" +
                     YellowToVolume}),
    [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// A file stored meanwhile by another program (another instance) on the same file: the save keeps
// what that one stored unless this one changed the same setting since it read the file; the
// colour items are one setting.
struct MergeCase {
    const char* name;
    std::optional<std::string> file;
    std::function<void(Controls&)> change;
    // The whole file as the other program left it; no value means that it deleted the file.
    std::optional<std::string> meanwhile;
    std::string written;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreMerge : public StoreOnFile<MergeCase> {};

// SetUp restored from the first file, so the store knows the values it read. Replacing the file
// after that and before the save is what makes the two sides differ.
TEST_P(StoreMerge, KeepsWhatAnotherStoredMeanwhile) {
    const MergeCase& c = GetParam();
    if (c.change) {
        c.change(controls);
    }
    if (c.meanwhile) {
        writeBytes(path, *c.meanwhile);
    } else {
        // Removing a file that does not exist is no error here, so a case may start with none.
        fs::remove(path);
    }
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(readBytes(path), c.written);
}

// The first-run file with some lines put otherwise.
std::string firstRunWith(std::initializer_list<std::pair<std::string, std::string>> changes) {
    std::string text = standInFirstRun;
    // Applied one after another, each to the result of the one before. A fragment must name enough
    // of its line: "=100" alone would match the width first, while "Volume_Position=100" reaches
    // the volume.
    for (const auto& [from, to] : changes) {
        text = replaced(text, from, to);
    }
    return text;
}

// Red is the colour of the first-run file, so choosing orange takes both edits. With the first
// alone the text would have two colours checked.
const std::pair<std::string, std::string> OrangeChosen[] = {
    {"MenuOrange_Checked=0", "MenuOrange_Checked=1"}, {"MenuRed_Checked=1", "MenuRed_Checked=0"}};

// Three values decide an entry: the one read at the restore, the control's value now and the
// file's value now. In EachKeepsItsOwnChanges the volume was read as 100 and is now 90, so 90 is
// written; the rate was read as 5 and is still 5 here, so the other's 6 stays. In
// PutBackKeepsTheirs the decay is 2 both times, so their 3 stays. FileRemovedMeanwhile has nothing
// left to merge with, and the complete text is written again from the controls.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreMerge,
    testing::Values(
        // The other chose orange and rate 6; this one lowered the volume only.
        MergeCase{"EachKeepsItsOwnChanges", standInFirstRun,
                  [](Controls& c) { c.volume.position = 90; },
                  firstRunWith({OrangeChosen[0],
                                OrangeChosen[1],
                                {"BurningRate_Position=5", "BurningRate_Position=6"}}),
                  firstRunWith({OrangeChosen[0],
                                OrangeChosen[1],
                                {"BurningRate_Position=5", "BurningRate_Position=6"},
                                {"Volume_Position=100", "Volume_Position=90"}})},
        MergeCase{"NothingChangedHereKeepsTheirs", standInFirstRun, nullptr,
                  firstRunWith({{"MenuMute_Checked=0", "MenuMute_Checked=1"}}),
                  firstRunWith({{"MenuMute_Checked=0", "MenuMute_Checked=1"}})},
        MergeCase{"BothChangedTheLaterSaveWins", standInFirstRun,
                  [](Controls& c) { c.width.position = 70; },
                  firstRunWith({{"Width_Position=100", "Width_Position=60"}}),
                  firstRunWith({{"Width_Position=100", "Width_Position=70"}})},
        // The other chose yellow, this one orange: orange, never two colours.
        MergeCase{"BothChoseAColour", standInFirstRun,
                  [](Controls& c) {
                      // Yellow is unchecked here both before and after, so judged by itself the
                      // other's yellow would survive beside this orange. Writing the colours as
                      // one setting puts yellow back to 0.
                      c.colour = {true, false, false};
                  },
                  firstRunWith({{"MenuRed_Checked=1", "MenuRed_Checked=0"},
                                {"MenuYellow_Checked=0", "MenuYellow_Checked=1"}}),
                  firstRunWith({OrangeChosen[0], OrangeChosen[1]})},
        MergeCase{"TheirColourStandsWhole", standInFirstRun, [](Controls& c) { c.mute = true; },
                  firstRunWith({OrangeChosen[0], OrangeChosen[1]}),
                  firstRunWith({OrangeChosen[0],
                                OrangeChosen[1],
                                {"MenuMute_Checked=0", "MenuMute_Checked=1"}})},
        // A slider moved and put back where it was read is no change here.
        MergeCase{"PutBackKeepsTheirs", standInFirstRun, [](Controls& c) { c.decay.position = 2; },
                  firstRunWith({{"Decay_Position=2", "Decay_Position=3"}}),
                  firstRunWith({{"Decay_Position=2", "Decay_Position=3"}})},
        // The first instance made the file after this one had started with none.
        MergeCase{"FileMadeMeanwhile", std::nullopt, [](Controls& c) { c.mute = true; },
                  firstRunWith({{"Width_Position=100", "Width_Position=55"}}),
                  firstRunWith({{"Width_Position=100", "Width_Position=55"},
                                {"MenuMute_Checked=0", "MenuMute_Checked=1"}})},
        MergeCase{"FileRemovedMeanwhile", standInFirstRun, [](Controls& c) { c.mute = true; },
                  std::nullopt, firstRunWith({{"MenuMute_Checked=0", "MenuMute_Checked=1"}})}),
    [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST(Store, TwoSectionsAreSaidInOneLine) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    // The header occurs three times, the last two directly after each other with no entries, and a
    // section without entries is counted as well.
    writeBytes(path, Section + "MenuMute_Checked=1\n[Other]\n" + Section + Section);
    Controls controls;
    TIniPropStorage storage = makeStorage(path, controls);
    storage.Restore();
    // One note is expected for the three headers, not one per repetition; the next line also needs
    // that note to exist.
    ASSERT_EQ(storage.RestoreNotes().size(), 1u);
    const std::string& note = storage.RestoreNotes()[0];
    EXPECT_NE(note.find("[TApplication.FormSettings] is there 3 times"), std::string::npos) << note;
    EXPECT_EQ(note.find('\n'), std::string::npos) << note;
}

// A file whose values the controls still hold is not written at all: same bytes, same inode,
// same modification time.
TEST(Store, UnchangedValuesLeaveTheFileUntouched) {
    // Each text differs from what a first run writes or is exactly that, yet its numbers equal
    // what the controls hold after reading it: "+1" is 1, "0100" is 100 and "0003" is 3. A save
    // that compared text instead of values would rewrite such lines.
    const std::string files[] = {
        HandEdited,
        standInFirstRun,
        "\xEF\xBB\xBF" + standInFirstRun + "\n\n",
        "; first\n\n" + withCrLf(standInFirstRun),
        // No final newline, names in another case, a clamped-to-itself number spelled longer.
        "[tapplication.formsettings]\nmenumute_checked=0\nMenuRed_Checked=+1\nMenuOrange_Checked="
        "0\n"
        "MenuYellow_Checked=0\nTrackBarBurningRate_Position=5\nTrackBarFlameDecay_Position=2\n"
        "TrackBarSoundVolume_Position=100\nTrackBarFlameWidth_Position=0100",
    };
    for (const std::string& file : files) {
        // A new folder and new controls for each text, so nothing carries over from the round
        // before.
        TempFolder home;
        const std::string path = home.file(".cindrova");
        writeBytes(path, file);
        // The word "struct" is needed because stat is also the name of the function called on the
        // next line.
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        Controls controls;
        TIniPropStorage storage = makeStorage(path, controls);
        storage.Restore();
        // Success means that the file holds the current values, even though nothing had to be
        // written.
        EXPECT_TRUE(storage.Save());
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(readBytes(path), file);
        // Equal bytes do not prove that the file was left alone: a new file renamed over the old
        // one would show here as another inode.
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced: " << file;
        // Catches a rewrite in place, which keeps the inode. The nanoseconds are compared as well
        // as the seconds because such a rewrite could fall within the same second.
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << file;
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << file;
    }
}

// Without a file a restore still assigns the current values, as the NoFile case shows, so this
// checks that assigning a slider the position it already has does not count as a change.
TEST(Store, RestoreRunsNoSliderHandlerWithoutAFile) {
    TempFolder home;
    Controls controls;
    TIniPropStorage storage = makeStorage(home.file(".cindrova"), controls);
    storage.Restore();
    EXPECT_EQ(controls.rate.changes + controls.decay.changes + controls.width.changes +
                  controls.volume.changes,
              0);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(controls.colour, (std::array<bool, 3>{false, true, false}));
}

// Before a restore the controls hold their starting values, not the user's. A save at that point
// could replace stored settings with those, so it is refused whether or not a file exists.
TEST(Store, SaveBeforeRestoreWritesNothing) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    Controls controls;
    TIniPropStorage fresh = makeStorage(path, controls);
    EXPECT_FALSE(fresh.Restored());
    EXPECT_FALSE(fresh.Save());
    EXPECT_FALSE(fs::exists(path));

    writeBytes(path, "[TApplication.FormSettings]\nMenuMute_Checked=1\n");
    // A second store that has not been restored, this time with a file in place. Its Mute is 1
    // while the controls hold 0, so a write would show in the bytes.
    TIniPropStorage another = makeStorage(path, controls);
    EXPECT_FALSE(another.Save());
    EXPECT_EQ(readBytes(path), "[TApplication.FormSettings]\nMenuMute_Checked=1\n");
}

TEST(Store, NextRunRestoresWhatWasSaved) {
    TempFolder home;
    const std::string path = home.file(".cindrova");
    {
        // The inner block ends the first store and its controls before the second run starts, so
        // the file is what carries the values over.
        Controls first;
        TIniPropStorage storage = makeStorage(path, first);
        storage.Restore();
        // From here on each value differs from the starting one, for example rate 7 instead of 5
        // and width 66 instead of 100, so an entry lost in saving or restoring cannot go
        // unnoticed.
        first.colour = {true, false, false};
        first.rate.position = 7;
        first.decay.position = 1;
        first.width.position = 66;
        first.volume.position = 45;
        first.mute = true;
        ASSERT_TRUE(storage.Save());
    }
    // Starts again from the starting values, as a new run of the program would.
    Controls second;
    TIniPropStorage storage = makeStorage(path, second);
    storage.Restore();
    // Lists the values in the order they are assigned: orange, red, yellow, rate, decay, width,
    // volume, mute.
    EXPECT_EQ(second.received, (std::vector<int32_t>{1, 0, 0, 7, 1, 66, 45, 1}));
}

} // namespace
