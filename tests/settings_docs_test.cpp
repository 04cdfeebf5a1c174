// SPDX-License-Identifier: MIT
// Every row of the settings table reaches each place that names the settings: the README's
// controls and options, the software-centre listing, the screen saver's description, the manual
// page, the settings fuzzer's dictionary and the end-to-end tests' settings file; and so does
// every burn-out choice. A row or a choice a place forgets fails here, the place named.
#include "SettingRows.h"

#include <BurnOutChoices.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Runs each text check once per settings row or burn-out choice, as value-parameterised tests
// built on plain string searches. Each test reads its file afresh through readText, builds the
// spelling that place uses with the small helpers, and looks for it, so the tests share no state
// and need no order. The suites instantiated at the end decide which kinds of row reach which
// checks. PrintTo makes googletest show a choice by its caption; it stands outside the unnamed
// namespace so that lookup by the argument's type can find it.
inline void PrintTo(const TBurnOutChoice& choice, std::ostream* out) {
    *out << choice.Caption;
}

namespace {

// A file that cannot be opened is recorded as a non-fatal failure and gives an empty text, so the
// caller's own search goes on and fails too. ASSERT_TRUE cannot be used here, because it needs a
// function that returns void.
std::string readText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Text holds word with no letter on either side.
bool hasWord(const std::string& text, const std::string& word) {
    // The search resumes one character after a rejected hit, so a later whole word still counts.
    // With "red" in "coloured, red", the hit at 5 follows a "u" and is passed over; the one at 10
    // follows a space and ends the text, so it matches.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) &&
            (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end])))) {
            return true;
        }
    }
    return false;
}

// Text holds the number with no digit on either side.
bool hasNumber(const std::string& text, int number) {
    const std::string digits = std::to_string(number);
    // Searching "5, 10, 15" for 1 hits positions 3 and 7, both followed by a digit, so the answer
    // is false; searching for 5 matches at once at position 0.
    for (size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + 1)) {
        const size_t end = at + digits.size();
        if ((at == 0 || !std::isdigit(static_cast<unsigned char>(text[at - 1]))) &&
            (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end])))) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// What a user calls the setting: its caption without the dots of an item that opens a panel.
std::string userName(const TSettingRow& row) {
    std::string caption(row.Caption);
    // Without dots find gives npos and substr keeps the whole caption. The result is lower case,
    // so it must be sought in lowered text.
    return lower(caption.substr(0, caption.find("...")));
}

std::string menuName(const TSettingRow& row) {
    // Drops a leading "Menu" only: "MenuFlame" gives "Flame", and a name without that prefix stays
    // whole.
    return std::string(row.Menu.substr(row.Menu.find("Menu") == 0 ? 4 : 0));
}

std::string key(const TSettingRow& row) {
    return std::string(row.Control) + "_" + std::string(row.Property);
}

// The command-line words that choose the row: "--width" for a slider, "--color red" for a colour.
std::string commandLine(const TSettingRow& row) {
    return row.Kind == TSettingKind::Colour ? "--color " + std::string(row.Option)
                                            : "--" + std::string(row.Option);
}

class SettingPlaces : public testing::TestWithParam<TSettingRow> {};
class OptionPlaces : public testing::TestWithParam<TSettingRow> {};

// The controls table has a line for the row's menu that names the item: "| Flame | Red, ...".
TEST_P(SettingPlaces, ReadmeControls) {
    const TSettingRow& row = GetParam();
    const std::string lead = "| " + menuName(row) + " |";
    bool found = false;
    for (const std::string& line : linesOf(readText(CINDROVA_README))) {
        // rfind with position 0 tests only whether the line begins with the lead. Several lines
        // may share a menu; one that also holds the caption is enough.
        found = found || (line.rfind(lead, 0) == 0 &&
                          line.find(std::string(row.Caption)) != std::string::npos);
    }
    EXPECT_TRUE(found) << "README.md's controls table has no line \"" << lead << " ... "
                       << row.Caption << " ...\"";
}

// The options table names each option, a colour among the values of --color.
TEST_P(OptionPlaces, ReadmeOptions) {
    const TSettingRow& row = GetParam();
    bool found = false;
    for (const std::string& line : linesOf(readText(CINDROVA_README))) {
        if (row.Kind == TSettingKind::Colour) {
            found = found || (line.find("`--color ") != std::string::npos &&
                              hasWord(line, std::string(row.Option)));
        } else {
            // The opening backquote and the closing space bound the option, so a longer option
            // that begins with the same letters does not count.
            found = found || line.find("`--" + std::string(row.Option) + " ") != std::string::npos;
        }
    }
    EXPECT_TRUE(found) << "README.md's options table does not give " << commandLine(row);
}

TEST_P(SettingPlaces, Metainfo) {
    // Both sides are lowered, so capitals do not matter, but a name of several words must stand on
    // one line with its spaces as in the caption.
    const std::string text = lower(readText(CINDROVA_METAINFO));
    EXPECT_TRUE(hasWord(text, userName(GetParam())))
        << CINDROVA_METAINFO << " does not mention \"" << userName(GetParam()) << "\"";
}

TEST_P(OptionPlaces, SaverDescription) {
    const TSettingRow& row = GetParam();
    const std::string text = readText(CINDROVA_SAVER_XML);
    if (row.Kind == TSettingKind::Colour) {
        EXPECT_NE(text.find("arg-set=\"" + commandLine(row) + "\""), std::string::npos)
            << CINDROVA_SAVER_XML << " offers no " << commandLine(row);
        const size_t prose = text.find("<_description>");
        // Stops here when the tag is missing, since substr throws for a start of npos.
        ASSERT_NE(prose, std::string::npos);
        EXPECT_TRUE(hasWord(text.substr(prose), std::string(row.Option)))
            << "the <_description> of " << CINDROVA_SAVER_XML << " does not name " << row.Option;
    } else {
        EXPECT_NE(text.find("arg=\"" + commandLine(row) + " %\""), std::string::npos)
            << CINDROVA_SAVER_XML << " has no slider for " << commandLine(row);
    }
}

TEST_P(OptionPlaces, ManualPage) {
    const TSettingRow& row = GetParam();
    const std::string text = readText(CINDROVA_MAN_PAGE);
    // The manual page's source writes each hyphen as "\-", so "width" is sought as "\-\-width".
    // All colours share the one --color entry, which is why their names are looked for separately
    // below.
    const std::string option =
        row.Kind == TSettingKind::Colour ? "\\-\\-color" : "\\-\\-" + std::string(row.Option);
    EXPECT_NE(text.find(".BI " + option + " "), std::string::npos)
        << CINDROVA_MAN_PAGE << " has no entry for " << option;
    if (row.Kind == TSettingKind::Colour) {
        EXPECT_TRUE(hasWord(text, std::string(row.Option)))
            << CINDROVA_MAN_PAGE << " does not name the colour " << row.Option;
    }
}

TEST_P(SettingPlaces, FuzzDictionary) {
    const std::string text = readText(CINDROVA_FUZZ_DICT);
    // The quotes and the line end make this an exact match: the key must close its line, the last
    // line of the file included.
    const std::string line = std::string("\"").append(key(GetParam())).append("\"\n");
    EXPECT_NE(text.find(line), std::string::npos)
        << CINDROVA_FUZZ_DICT << " has no " << key(GetParam());
}

TEST_P(SettingPlaces, EndToEndSettings) {
    const TSettingRow& row = GetParam();
    const std::string text = readText(CINDROVA_SETTINGS_JSON);
    // A slider's menu position is stored under its Item, that of the other kinds under the Control
    // itself.
    const std::string item(row.Kind == TSettingKind::Slider ? row.Item : row.Control);
    EXPECT_NE(text.find("\"" + item + "\": "), std::string::npos)
        << CINDROVA_SETTINGS_JSON << " has no menu position for " << item;
    EXPECT_NE(text.find("\"key\": \"" + key(row) + "\""), std::string::npos)
        << CINDROVA_SETTINGS_JSON << " has no key " << key(row);
}

class BurnOutPlaces : public testing::TestWithParam<TBurnOutChoice> {};

// The choices listed after "Burn Out: " in README's "| Flame |" line, up to the column's end.
std::vector<std::string> readmeBurnOutChoices() {
    const std::string_view title = "Burn Out: ";
    for (const std::string& line : linesOf(readText(CINDROVA_README))) {
        const size_t at = line.find(title);
        if (line.rfind("| Flame |", 0) != 0 || at == std::string::npos) {
            continue;
        }
        // The view points into line, so the choices are copied into strings before the loop moves
        // on.
        std::string_view list(line);
        list.remove_prefix(at + title.size());
        list = list.substr(0, list.find(" |"));
        std::vector<std::string> result;
        // With "A, B, C" this takes A and B and leaves C, which has no comma after it, for the
        // line after the loop.
        for (size_t comma = list.find(", "); comma != std::string_view::npos;
             comma = list.find(", ")) {
            result.emplace_back(list.substr(0, comma));
            list.remove_prefix(comma + 2);
        }
        result.emplace_back(list);
        return result;
    }
    // With no matching line the list is empty, and the check fails for each choice.
    return {};
}

TEST_P(BurnOutPlaces, ReadmeControls) {
    const std::vector<std::string> listed = readmeBurnOutChoices();
    const std::string caption(GetParam().Caption);
    // Compares whole entries, so "5 minutes" is not satisfied by "15 minutes".
    EXPECT_NE(std::find(listed.begin(), listed.end(), caption), listed.end())
        << "README.md's controls table has no \"" << caption
        << "\" in its line \"| Flame | ... Burn Out: ... |\"";
}

TEST_P(BurnOutPlaces, ManualPage) {
    const std::string caption(GetParam().Caption);
    EXPECT_NE(readText(CINDROVA_MAN_PAGE).find(caption), std::string::npos)
        << CINDROVA_MAN_PAGE << " does not name the burn-out choice \"" << caption << "\"";
}

TEST_P(BurnOutPlaces, EndToEndSettings) {
    const std::string text = readText(CINDROVA_SETTINGS_JSON);
    const size_t list = text.find("\"burn_out_minutes\": [");
    ASSERT_NE(list, std::string::npos) << CINDROVA_SETTINGS_JSON << " has no burn_out_minutes";
    // Cut at the first closing bracket, so numbers further on in the file cannot satisfy the
    // check.
    const std::string minutes = text.substr(list, text.find(']', list) - list);
    EXPECT_TRUE(hasNumber(minutes, GetParam().Minutes))
        << CINDROVA_SETTINGS_JSON << "'s burn_out_minutes lack " << GetParam().Minutes;
}

INSTANTIATE_TEST_SUITE_P(Choices, BurnOutPlaces, testing::ValuesIn(BurnOutChoices),
                         [](const testing::TestParamInfo<TBurnOutChoice>& info) {
                             std::string name(info.param.Caption);
                             // Googletest accepts only letters, digits and underscores in a
                             // parameter's name, and each name must be unique within the suite.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(Table, SettingPlaces,
                         testing::ValuesIn(settingRows({TSettingKind::Colour, TSettingKind::Check,
                                                        TSettingKind::Slider})),
                         settingRowName);
// Check rows are left out: the OptionPlaces tests treat whatever is not a colour as an option with
// a value of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionPlaces,
    testing::ValuesIn(optionRows({TSettingKind::Colour, TSettingKind::Slider})), settingRowName);

} // namespace
