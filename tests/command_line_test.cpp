// SPDX-License-Identifier: MIT
// The command line as the program reads it, before it opens anything: what each option asks for,
// and the status and message that end the program at once.
#include "SettingRows.h"

#include <CommandLine.h>
#include <Version.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One argument in a test's name: an option without its dashes ("--window-id" gives "window_id", a
// single dash is "single_"), "=" as "_is_", and what a name cannot hold spelled out.
std::string nameWord(const std::string& arg) {
    // GoogleTest accepts only letters, digits and underscores in a parameterised test's name and
    // wants it unique in its suite. An empty argument is therefore given a word of its own:
    // {"--window-id", ""} becomes "window_id_empty", apart from the bare "window_id".
    if (arg.empty()) {
        return "empty";
    }
    std::string result;
    size_t start = 0;
    // A letter must follow the dash, so a negative number is not taken for an option: "-x" gives
    // "single_x", while "-5" keeps start at 0 and ends up as "minus5". The prefix also keeps
    // "-root" and "--root" from getting the same name. The cast is needed because std::isalpha is
    // undefined for negative char values.
    if (arg.size() > 1 && arg[0] == '-' && std::isalpha(static_cast<unsigned char>(arg[1]))) {
        result = "single_";
        start = 1;
    } else if (arg.rfind("--", 0) == 0) {
        start = 2;
    }
    for (size_t i = start; i < arg.size(); ++i) {
        const char c = arg[i];
        if (std::isalnum(static_cast<unsigned char>(c))) {
            result += c;
        } else if (c == '-') {
            // start tells the two uses of a dash apart. Inside an option it parts words, as in
            // "max_fps"; in a value it is a sign or a stray character, so "0x-1" becomes
            // "0xminus1".
            result += start > 0 ? "_" : "minus";
        } else if (c == '=') {
            // Keeps the joined and the separate form of an option apart: "--color=orange" is
            // "color_is_orange", while "--color" followed by "orange" is "color_orange".
            result += "_is_";
        } else if (c == '+') {
            result += "plus";
        } else if (c == ' ') {
            result += "space";
        } else if (c == '.') {
            result += "dot";
        } else {
            // Any other byte becomes an x and two hex digits, so '/' would be "x2F". That takes
            // four chars with the terminator, well within the buffer.
            char hex[8];
            std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
            result += hex;
        }
    }
    return result;
}

// A case's name made of its arguments, then the screen saver's variable after "saver":
// {"--root"} with "0x400007" is "root_saver_0x400007".
std::string argsName(const std::vector<std::string>& args, const std::string& saverWindow) {
    std::string name;
    for (const std::string& arg : args) {
        if (!name.empty()) {
            name += '_';
        }
        name += nameWord(arg);
    }
    // A case without arguments still needs a name, and the saver's value must be able to follow
    // it: no arguments with "0x400007" gives "none_saver_0x400007".
    name = name.empty() ? "none" : name;
    return saverWindow.empty() ? name : name + "_saver_" + nameWord(saverWindow);
}

// Serves both case tables, since it relies on nothing but the args and saverWindow members. A new
// case type with these two members can use it too.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& info) {
    return argsName(info.param.args, info.param.saverWindow);
}

// Runs the parser on a case's arguments. The result holds either the options or the exit that ends
// the program, so a test has to check which one it got before taking it out. The saver's window is
// handed over as a string, so no case has to change the environment.
std::variant<TCommandLine, TCommandLineExit> parse(const std::vector<std::string>& Args,
                                                   const std::string& SaverWindow = {}) {
    // The program's path takes the place of argv[0], so the cases list only what follows it.
    QStringList arguments{QStringLiteral("/usr/bin/cindrova")};
    for (const std::string& each : Args) {
        arguments << QString::fromStdString(each);
    }
    return ParseCommandLine(arguments, QString::fromStdString(SaverWindow));
}

// A command line that must be taken, with the complete options it should give. What expected
// leaves at its default is compared too, so a case also fails when an option changes something it
// should not.
struct Accepted {
    std::vector<std::string> args;
    std::string saverWindow;
    TCommandLine expected;
};

// GoogleTest finds this overload by the argument's type and shows the case by its readable name
// when a test fails.
void PrintTo(const Accepted& c, std::ostream* out) {
    *out << argsName(c.args, c.saverWindow);
}

// Builds expected options from the defaults, so that a case states only what its arguments change.
// Change receives the fresh object by reference; the cases pass lambdas that set one or more
// members.
TCommandLine with(auto&& Change) {
    TCommandLine options;
    Change(options);
    return options;
}

class CommandLineAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(CommandLineAccepted, GivesTheOptions) {
    const Accepted& c = GetParam();
    const auto result = parse(c.args, c.saverWindow);
    // The assertion leaves the test before std::get below could throw on the wrong alternative.
    // Its message is evaluated only on failure, when the result holds the exit, so the std::get in
    // it is valid there as well.
    ASSERT_TRUE(std::holds_alternative<TCommandLine>(result))
        << std::get<TCommandLineExit>(result).Text.toStdString();
    const TCommandLine& got = std::get<TCommandLine>(result);
    // The members are compared one at a time, which names the one that differs. A member added to
    // TCommandLine is not checked until it gets a line here.
    EXPECT_EQ(got.FullScreen, c.expected.FullScreen);
    EXPECT_EQ(got.WindowId, c.expected.WindowId);
    EXPECT_EQ(got.RootWindow, c.expected.RootWindow);
    EXPECT_EQ(got.Sound, c.expected.Sound);
    EXPECT_EQ(got.Settings, c.expected.Settings);
    EXPECT_EQ(got.MaxFps, c.expected.MaxFps);
    EXPECT_EQ(got.Renderer, c.expected.Renderer);
    EXPECT_EQ(got.BurnOut, c.expected.BurnOut);
    EXPECT_EQ(got.KeepAwake, c.expected.KeepAwake);
    // Hack mode follows from the other options: it is expected with a window id or with the root
    // window. For "--root" with "0x400007" the id alone brings it about, as RootWindow is expected
    // to stay false.
    EXPECT_EQ(got.HackMode(), c.expected.WindowId.has_value() || c.expected.RootWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineAccepted,
    testing::Values(
        Accepted{{}, "", {}},
        // The screen saver's variable matters only with --root.
        Accepted{{}, "0x400007", {}},
        Accepted{{"--fullscreen"}, "", with([](auto& o) { o.FullScreen = true; })},
        Accepted{{"--window-id", "12345"}, "", with([](auto& o) { o.WindowId = 12345; })},
        Accepted{{"--window-id=0x1e00007"}, "", with([](auto& o) { o.WindowId = 0x1e00007; })},
        Accepted{{"--window-id", "0XABCDEF"}, "", with([](auto& o) { o.WindowId = 0xabcdef; })},
        Accepted{{"--window-id", "4294967295"}, "", with([](auto& o) { o.WindowId = 0xffffffff; })},
        Accepted{{"--root"}, "", with([](auto& o) { o.RootWindow = true; })},
        Accepted{{"--root"}, "0x400007", with([](auto& o) { o.WindowId = 0x400007; })},
        Accepted{{"--root"}, "4194311", with([](auto& o) { o.WindowId = 4194311; })},
        // A settings app's preview adds --window-id to the saver's --root: the id wins, also over
        // the saver's own window.
        Accepted{{"--root", "--window-id", "0x1e00007"}, "", with([](auto& o) {
                     // Only the id is set here, so the case also demands that RootWindow stays
                     // false although "--root" was given.
                     o.WindowId = 0x1e00007;
                 })},
        Accepted{{"--window-id", "1", "--root"}, "0x400007", with([](auto& o) { o.WindowId = 1; })},
        Accepted{{"-root", "-window-id", "77"}, "window", with([](auto& o) { o.WindowId = 77; })},
        // Screen-saver hacks are commonly started with one dash.
        Accepted{{"-root", "-sound"}, "0x400007", with([](auto& o) {
                     o.WindowId = 0x400007;
                     o.Sound = true;
                 })},
        Accepted{{"--root", "--sound", "--color", "yellow", "--width", "50", "--decay", "5",
                  "--rate", "10", "--max-fps", "30"},
                 "0x400007",
                 with([](auto& o) {
                     o.WindowId = 0x400007;
                     o.Sound = true;
                     // Settings are keyed by the control's name, not the option's. A colour is
                     // stored as 1 under its menu entry, a slider as its number under its track
                     // bar.
                     o.Settings["MenuYellow"] = 1;
                     o.Settings["TrackBarFlameWidth"] = 50;
                     o.Settings["TrackBarFlameDecay"] = 5;
                     o.Settings["TrackBarBurningRate"] = 10;
                     o.MaxFps = 30;
                 })},
        Accepted{{"--color", "Red", "--width", "100", "--decay", "1", "--rate", "1"},
                 "",
                 with([](auto& o) {
                     // The capital in "Red" shows that a colour's name is matched without regard
                     // to case. The sliders stand at ends of their ranges: 100 for the width and 1
                     // for the other two.
                     o.Settings["MenuRed"] = 1;
                     o.Settings["TrackBarFlameWidth"] = 100;
                     o.Settings["TrackBarFlameDecay"] = 1;
                     o.Settings["TrackBarBurningRate"] = 1;
                 })},
        Accepted{{"--color=orange"}, "", with([](auto& o) { o.Settings["MenuOrange"] = 1; })},
        Accepted{{"--max-fps", "0"}, "", with([](auto& o) { o.MaxFps = 0; })},
        Accepted{{"--max-fps", "2147483647"}, "", with([](auto& o) { o.MaxFps = 2147483647; })},
        Accepted{{"--renderer", "auto"}, "", {}},
        Accepted{{"--renderer", "gl"}, "", with([](auto& o) { o.Renderer = TRenderer::GL; })},
        Accepted{{"--renderer=CPU", "--root"}, "", with([](auto& o) {
                     o.Renderer = TRenderer::Cpu;
                     o.RootWindow = true;
                 })},
        Accepted{{"--burn-out", "1", "--no-keep-awake"}, "", with([](auto& o) {
                     // One minute is the lower end of the range and the 600 of the next case the
                     // upper; the refused table holds 0 and 601, just past them.
                     o.BurnOut = 1;
                     o.KeepAwake = false;
                 })},
        Accepted{{"--fullscreen", "--burn-out=600"}, "", with([](auto& o) {
                     o.FullScreen = true;
                     o.BurnOut = 600;
                 })},
        // A screen saver's hack may burn out too.
        Accepted{{"-root", "-burn-out", "30"}, "0x400007", with([](auto& o) {
                     o.WindowId = 0x400007;
                     o.BurnOut = 30;
                 })}),
    caseName<Accepted>);

// A command line that must be turned down, with the text its message has to contain.
struct Refused {
    std::vector<std::string> args;
    std::string saverWindow;
    // A piece of the message that tells what was wrong.
    std::string says;
};

void PrintTo(const Refused& c, std::ostream* out) {
    *out << argsName(c.args, c.saverWindow);
}

class CommandLineRefused : public testing::TestWithParam<Refused> {};

// Every refusal has the same form, whatever its cause: status 2 and a single line that starts with
// the program's name and includes the case's own piece of text.
TEST_P(CommandLineRefused, EndsWithStatus2AndOneLine) {
    const Refused& c = GetParam();
    const auto result = parse(c.args, c.saverWindow);
    ASSERT_TRUE(std::holds_alternative<TCommandLineExit>(result));
    const TCommandLineExit& exit = std::get<TCommandLineExit>(result);
    const std::string text = exit.Text.toStdString();
    EXPECT_EQ(exit.Status, 2);
    EXPECT_EQ(text.rfind("cindrova: ", 0), 0u) << text;
    // The first line break must be the last character, which rules out a second line as well as a
    // missing break. An empty text would slip through, as size() - 1 wraps round to npos, but the
    // prefix check above fails on it.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
}

// Many cases sit one step past a limit the accepted table reaches: 4294967296 follows the largest
// 32-bit window id and 2147483648 the largest frame rate. Pieces in single quotes check that the
// message repeats the value exactly as given, even when it is empty or starts with a space.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefused,
    testing::Values(
        Refused{{"--bogus"}, "", "bogus"}, Refused{{"-x"}, "", "'x'"},
        Refused{{"--help-all"}, "", "help-all"}, Refused{{"stray"}, "", "'stray'"},
        Refused{{"--window-id"}, "", "window-id"}, Refused{{"--window-id", ""}, "", "''"},
        Refused{{"--window-id", "0"}, "", "'0'"}, Refused{{"--window-id", "0x"}, "", "'0x'"},
        Refused{{"--window-id", "-5"}, "", "'-5'"}, Refused{{"--window-id", "+5"}, "", "'+5'"},
        Refused{{"--window-id", " 5"}, "", "' 5'"},
        Refused{{"--window-id", "12abc"}, "", "'12abc'"},
        Refused{{"--window-id", "0x12g4"}, "", "'0x12g4'"},
        Refused{{"--window-id", "4294967296"}, "", "'4294967296'"},
        Refused{{"--window-id", "0x100000000"}, "", "'0x100000000'"},
        Refused{{"--window-id", "0x-1"}, "", "'0x-1'"},
        Refused{{"--root"}, "window", "XSCREENSAVER_WINDOW='window'"},
        Refused{{"--fullscreen", "--window-id", "7"}, "", "--fullscreen"},
        Refused{{"--fullscreen", "--root"}, "", "--fullscreen"},
        Refused{{"--color", "plaid"}, "", "'plaid'"}, Refused{{"--width", "49"}, "", "50 to 100"},
        Refused{{"--width", "101"}, "", "'101'"}, Refused{{"--decay", "0"}, "", "1 to 5"},
        Refused{{"--decay", "6"}, "", "'6'"}, Refused{{"--rate", "11"}, "", "1 to 10"},
        Refused{{"--rate", "5.5"}, "", "'5.5'"}, Refused{{"--max-fps", "-1"}, "", "max-fps"},
        Refused{{"--max-fps", "+60"}, "", "'+60'"}, Refused{{"--max-fps", "abc"}, "", "'abc'"},
        Refused{{"--max-fps", "2147483648"}, "", "'2147483648'"},
        Refused{{"--max-fps"}, "", "max-fps"}, Refused{{"--renderer", "vulkan"}, "", "'vulkan'"},
        Refused{{"--renderer"}, "", "renderer"}, Refused{{"--burn-out", "0"}, "", "1 to 600"},
        Refused{{"--burn-out", "601"}, "", "'601'"}, Refused{{"--burn-out", "1.5"}, "", "'1.5'"},
        Refused{{"--burn-out"}, "", "burn-out"},
        Refused{{"--no-keep-awake=yes"}, "", "no-keep-awake"}),
    caseName<Refused>);

// Each setting of the table that the command line takes: a colour by its name, a slider at both
// ends of its row's range, and just past them refused with the range named.
class CommandLineRow : public testing::TestWithParam<TSettingRow> {};

TEST_P(CommandLineRow, TakesItsValues) {
    const TSettingRow& row = GetParam();
    // Colours share one option and the row supplies its value, whereas a slider's row supplies the
    // option itself.
    const std::string option =
        row.Kind == TSettingKind::Colour ? "--color" : "--" + std::string(row.Option);
    std::vector<std::pair<std::string, int32_t>> values;
    if (row.Kind == TSettingKind::Colour) {
        values = {{std::string(row.Option), 1}};
    } else {
        values = {{std::to_string(row.Min), row.Min}, {std::to_string(row.Max), row.Max}};
    }
    for (const auto& [text, value] : values) {
        const auto result = parse({option, text});
        ASSERT_TRUE(std::holds_alternative<TCommandLine>(result)) << option << " " << text;
        // The whole map is compared, so the option must set its own control and leave no entry for
        // any other.
        const std::map<std::string, int32_t> expected{{std::string(row.Control), value}};
        EXPECT_EQ(std::get<TCommandLine>(result).Settings, expected) << option << " " << text;
    }
}

// Kept apart from CommandLineRow because GoogleTest runs each test of a fixture on all of its
// rows, and a colour has no range to step past.
class SliderOption : public testing::TestWithParam<TSettingRow> {};

TEST_P(SliderOption, RefusesValuesPastItsRange) {
    const TSettingRow& row = GetParam();
    const std::string option = "--" + std::string(row.Option);
    // The message must name the limits in this form. For a row from 50 to 100 the test passes 49
    // and 101 and looks for "50 to 100" both times.
    const std::string range = std::to_string(row.Min) + " to " + std::to_string(row.Max);
    for (const int32_t value : {row.Min - 1, row.Max + 1}) {
        const auto result = parse({option, std::to_string(value)});
        ASSERT_TRUE(std::holds_alternative<TCommandLineExit>(result)) << value;
        const TCommandLineExit& exit = std::get<TCommandLineExit>(result);
        EXPECT_EQ(exit.Status, 2);
        EXPECT_NE(exit.Text.toStdString().find(range), std::string::npos)
            << exit.Text.toStdString();
    }
}

TEST_P(CommandLineRow, IsInTheHelp) {
    const auto result = parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<TCommandLineExit>(result));
    const std::string text = std::get<TCommandLineExit>(result).Text.toStdString();
    const TSettingRow& row = GetParam();
    // A slider is looked up together with its placeholder, as in "--width <n>"; a colour has no
    // option of its own, so its name alone must appear.
    const std::string shown = row.Kind == TSettingKind::Colour
                                  ? std::string(row.Option)
                                  : "--" + std::string(row.Option) + " <n>";
    EXPECT_NE(text.find(shown), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRow,
    testing::ValuesIn(optionRows({TSettingKind::Colour, TSettingKind::Slider})), settingRowName);
INSTANTIATE_TEST_SUITE_P(Table, SliderOption, testing::ValuesIn(optionRows({TSettingKind::Slider})),
                         settingRowName);

TEST(CommandLine, HelpListsEveryOptionOnStdout) {
    const auto result = parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<TCommandLineExit>(result));
    const TCommandLineExit& exit = std::get<TCommandLineExit>(result);
    // Help was asked for, so it ends the program with status 0, unlike a refusal's 2.
    EXPECT_EQ(exit.Status, 0);
    const std::string text = exit.Text.toStdString();
    EXPECT_NE(text.find("Usage: cindrova [options]"), std::string::npos) << text;
    // The sliders' options are missing from this list because IsInTheHelp checks them row by row.
    for (const char* option : {"--help", "--version", "--fullscreen", "--window-id <id>", "--root",
                               "--sound", "--color <name>", "--max-fps <n>", "--renderer <name>",
                               "--burn-out <minutes>", "--no-keep-awake"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

// The window's keys follow the options, with the steps of the sliders they move.
TEST(CommandLine, HelpEndsWithTheKeys) {
    const auto result = parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<TCommandLineExit>(result));
    const std::string text = std::get<TCommandLineExit>(result).Text.toStdString();
    const size_t keys = text.find("Keys in the window and in full screen:");
    ASSERT_NE(keys, std::string::npos) << text;
    // This also fails if the option is not in the text at all, since find then returns npos and no
    // position is greater.
    EXPECT_GT(keys, text.find("--no-keep-awake"));
    // The step is taken from the settings table, so the help has to follow when a row's step
    // changes. The volume keys move by the row's Page, the burning rate keys by its Line.
    const std::string volume =
        "Volume up or down by " + std::to_string(FireSettingRows[SoundVolumeRow].Page) + ".";
    const std::string rate =
        "Burning rate down or up by " + std::to_string(FireSettingRows[BurningRateRow].Line);
    // The spaces round the C make it match as a key standing alone, not as a letter within some
    // word.
    for (const std::string& line :
         {std::string("Esc, F11"), std::string("Up, Down, volume keys"), std::string("M, mute key"),
          std::string("Left, Right"), std::string("  C  "), std::string("Ctrl+Q"), volume, rate}) {
        // The search starts at the keys' heading, so the same words among the options above do not
        // count.
        EXPECT_NE(text.find(line, keys), std::string::npos) << line << "\n" << text;
    }
}

TEST(CommandLine, VersionIsTheProjectsOnStdout) {
    for (const char* option : {"--version", "-v"}) {
        const auto result = parse({option});
        ASSERT_TRUE(std::holds_alternative<TCommandLineExit>(result)) << option;
        const TCommandLineExit& exit = std::get<TCommandLineExit>(result);
        EXPECT_EQ(exit.Status, 0);
        EXPECT_EQ(exit.Text.toStdString(),
                  std::string("Cindrova ") + CINDROVA_PROJECT_VERSION + "\n");
        // The printed text and the program's own constant are each held against the project's
        // version, so neither can drift from it unnoticed.
        EXPECT_EQ(std::string(AppVersion), CINDROVA_PROJECT_VERSION);
    }
}

} // namespace
