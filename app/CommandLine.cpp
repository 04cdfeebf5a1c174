// SPDX-License-Identifier: MIT
// Parsing the command line: the options, their ranges, --help and --version.
#include "CommandLine.h"

#include "Latin1.h"
#include "Translations.h"
#include "Version.h"

#include <FireSettings.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <limits>

// The command line's texts in the user's language, once the translations are installed.
class CommandLine {
    // Gives this class a static tr() under the translation context "CommandLine", so the free
    // functions below can translate their texts without a QObject. Renaming the context would part
    // the texts from their translations.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

namespace {

// --max-fps has no upper end; the settings take their rows' ranges.
constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

// The colours' names as --color takes them: "red, orange or yellow".
QString ColourNames() {
    QString names;
    for (int32_t i = 0; i < ColourCount(); ++i) {
        if (i > 0) {
            // The last name is joined with "or", the earlier ones with a comma. With three
            // colours, i = 1 gives a comma and i = 2 gives "or", since 2 + 1 equals the count.
            names += i + 1 == ColourCount() ? CommandLine::tr(" or ") : CommandLine::tr(", ");
        }
        names += Latin1(ColourRow(i).Option);
    }
    return names;
}

// A whole number in Min .. Max as Text gives it, or nothing.
std::optional<int32_t> ParseInteger(const QString& Text, int32_t Min, int32_t Max) {
    // Stays false for an empty text, and for a number too long even for 64 bits, such as one of
    // thirty digits.
    bool ok = false;
    const qlonglong value = Text.toLongLong(&ok, 10);
    // toLongLong accepts a leading sign and blanks; the options take plain digits.
    const bool digits = !Text.isEmpty() && std::all_of(Text.begin(), Text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // The value is still 64 bits wide here, so 99999999999 is turned down by the range test
    // instead of being cut to some other number by the cast below.
    if (!ok || !digits || value < Min || value > Max) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// The order is that of TRenderer, because ParseCommandLine casts the index found here straight to
// the enum: "cpu" is at 2, which is TRenderer::Cpu. A new renderer has to take the same place in
// both.
const QStringList kRenderers{QStringLiteral("auto"), QStringLiteral("gl"), QStringLiteral("cpu")};

// Builds the exit for each refused command line: status 2, which sends the text to stderr, and one
// line such as "cindrova: Unexpected argument 'x'. (see --help)".
TCommandLineExit Refuse(const QString& Program, const QString& Why) {
    return {2, Program + QStringLiteral(": ") + Why + CommandLine::tr(" (see --help)") +
                   QLatin1Char('\n')};
}

// The window's keys, after the options; the steps are the sliders' own.
QString KeysHelp() {
    // The two steps are read from the settings rows, so the help follows when a slider's step
    // changes: the volume moves by its row's Page, the burning rate by its row's Line.
    const TSettingRow& volume = FireSettingRows[SoundVolumeRow];
    const TSettingRow& rate = FireSettingRows[BurningRateRow];
    return CommandLine::tr("\nKeys in the window and in full screen:\n"
                           "  Esc, F11                Switch between the window and full screen.\n"
                           "  Up, Down, volume keys   Volume up or down by %1.\n"
                           "  M, mute key             Mute, or sound on again.\n"
                           "  Left, Right             Burning rate down or up by %2.\n"
                           "  C                       The next flame colour.\n"
                           "  Ctrl+Q                  Quit, saving the settings.\n")
        .arg(volume.Page)
        .arg(rate.Line);
}

} // namespace

// Reads both the value of --window-id and that of XSCREENSAVER_WINDOW, so the two take the same
// forms. For example, "0x1C00007" and "29360135" name the same window.
std::optional<uint32_t> ParseWindowId(const QString& Text) {
    bool ok = false;
    qulonglong value = 0;
    if (Text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = Text.mid(2);
        // toULongLong would take a sign or blanks; a window id has hex digits only.
        for (const QChar c : digits) {
            // This also turns down a second prefix, as in "0x0x10", which the conversion in base
            // 16 would otherwise skip.
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) {
                return std::nullopt;
            }
        }
        value = digits.toULongLong(&ok, 16);
    } else {
        for (const QChar c : Text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return std::nullopt;
            }
        }
        value = Text.toULongLong(&ok, 10);
    }
    // A bare "0x" or an empty text has passed the loops with no character to check and is caught
    // here by ok. The upper limit keeps the cast below from dropping high bits and naming a
    // different window.
    if (!ok || value == 0 || value > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// Works in stages: declare the options, parse, answer --help and --version, settle which window is
// drawn into, then check each value. The first problem met ends it with a refusal, so a caller
// gets either a fully checked TCommandLine or an exit, never a half-filled result.
std::variant<TCommandLine, TCommandLineExit> ParseCommandLine(const QStringList& Arguments,
                                                              const QString& SaverWindow) {
    const QString program =
        Arguments.isEmpty() ? QStringLiteral("cindrova") : QFileInfo(Arguments[0]).fileName();
    QCommandLineParser parser;
    // Screen-saver hacks are traditionally started as "-root": one dash works as well as two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        CommandLine::tr("Shows a burning fire, in a window of its own or inside another window."));
    // Qt's own options are not taken: the command line is read before Qt starts.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  CommandLine::tr("Print these options and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     CommandLine::tr("Print the name and version and exit."));
    const QCommandLineOption fullScreen(QStringLiteral("fullscreen"),
                                        CommandLine::tr("Start in full screen."));
    const QCommandLineOption windowId(
        QStringLiteral("window-id"),
        CommandLine::tr("Draw the fire into the existing X window <id> (decimal or 0x hex), "
                        "filling it; it wins over --root."),
        QStringLiteral("id"));
    const QCommandLineOption root(
        QStringLiteral("root"),
        CommandLine::tr(
            "Draw the fire into the window named by XSCREENSAVER_WINDOW when it is set, "
            "else into the root window."));
    const QCommandLineOption sound(QStringLiteral("sound"),
                                   CommandLine::tr("Play the crackle in another window too; it is "
                                                   "silent there unless this is given."));
    const QCommandLineOption color(QStringLiteral("color"),
                                   CommandLine::tr("Flame colour: %1.").arg(ColourNames()),
                                   QStringLiteral("name"));
    parser.addOptions({help, version, fullScreen, windowId, root, sound, color});
    // The sliders that have an option, in the order of their rows.
    for (const TSettingRow& row : FireSettingRows) {
        // Colour rows have an Option text too, but that is a value for --color and not an option
        // of its own. The loop that reads the sliders further down has to pick the same rows as
        // this one.
        if (row.Kind == TSettingKind::Slider && !row.Option.empty()) {
            parser.addOption(QCommandLineOption(Latin1(row.Option),
                                                CommandLine::tr("%1, %2 to %3.")
                                                    .arg(SettingText(row.Help))
                                                    .arg(row.Min)
                                                    .arg(row.Max),
                                                QStringLiteral("n")));
        }
    }
    const QCommandLineOption maxFps(
        QStringLiteral("max-fps"),
        CommandLine::tr("Draw at most <n> frames a second; 0 draws as fast as possible."),
        QStringLiteral("n"));
    parser.addOption(maxFps);
    const QCommandLineOption renderer(
        QStringLiteral("renderer"),
        CommandLine::tr("Draw with gl (OpenGL), cpu (the processor), or auto: the processor where "
                        "OpenGL runs in software, OpenGL elsewhere (the default)."),
        QStringLiteral("name"));
    const QCommandLineOption burnOut(
        QStringLiteral("burn-out"),
        CommandLine::tr("Let the fire burn out after <minutes> (1 to 600) and end the program; in "
                        "another program's window it stays dark."),
        QStringLiteral("minutes"));
    const QCommandLineOption noKeepAwake(
        QStringLiteral("no-keep-awake"),
        CommandLine::tr("Let the screen blank and the screen saver start while the fire is shown "
                        "in full screen."));
    parser.addOptions({renderer, burnOut, noKeepAwake});

    // parse() reports an unknown option or a missing value by returning false, whereas process()
    // would print and end the program itself.
    if (!parser.parse(Arguments)) {
        return Refuse(program, parser.errorText());
    }
    // Asked before any value is checked, so "--help --max-fps=x" still prints the help. An unknown
    // option has already been refused above.
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Without an application object the parser cannot know the program's name.
        text.replace(QLatin1String("<executable_name>"), program);
        return TCommandLineExit{0, text + KeysHelp()};
    }
    if (parser.isSet(version)) {
        return TCommandLineExit{
            0, QStringLiteral("%1 %2\n").arg(QLatin1String(AppName), QLatin1String(AppVersion))};
    }
    // An option that takes a value has used up the argument after it: "--color red" leaves nothing
    // here, while "--sound red" leaves "red" and is refused.
    if (!parser.positionalArguments().isEmpty()) {
        return Refuse(program, CommandLine::tr("Unexpected argument '%1'.")
                                   .arg(parser.positionalArguments().constFirst()));
    }

    TCommandLine result;
    result.FullScreen = parser.isSet(fullScreen);
    result.Sound = parser.isSet(sound);
    result.KeepAwake = !parser.isSet(noKeepAwake);
    // A screen saver's settings app previews a hack by adding --window-id to its usual command
    // line, --root included: the window named outright wins.
    if (parser.isSet(windowId)) {
        const QString text = parser.value(windowId);
        result.WindowId = ParseWindowId(text);
        if (!result.WindowId) {
            return Refuse(program,
                          CommandLine::tr("'%1' is no window id (decimal or 0x hex).").arg(text));
        }
    }
    // When --window-id has set the window, SaverWindow is not even read, so a malformed one does
    // no harm then. After this block at most one of WindowId and RootWindow is set.
    if (parser.isSet(root) && !result.WindowId) {
        if (SaverWindow.isEmpty()) {
            result.RootWindow = true;
        } else {
            // A value that is set but unusable ends the program instead of falling back to the
            // root window.
            result.WindowId = ParseWindowId(SaverWindow);
            if (!result.WindowId) {
                return Refuse(
                    program,
                    CommandLine::tr("XSCREENSAVER_WINDOW='%1' is no window id.").arg(SaverWindow));
            }
        }
    }
    // HackMode() looks at WindowId and RootWindow, so this test has to come after both blocks
    // above.
    if (result.FullScreen && result.HackMode()) {
        return Refuse(program,
                      CommandLine::tr("--fullscreen cannot go with --window-id or --root."));
    }
    // A number out of range names the range: "a whole number from 1 to 10".
    const auto refuseNumber = [&](const QString& Name, int32_t Min, int32_t Max) {
        const QString range =
            Max == kNoLimit ? CommandLine::tr("a whole number from %1").arg(Min)
                            : CommandLine::tr("a whole number from %1 to %2").arg(Min).arg(Max);
        // The three texts go into one arg() call, which fills the places in a single pass. A "%1"
        // typed by the user is therefore printed as it stands, where chained calls could replace
        // it.
        return Refuse(
            program,
            CommandLine::tr("--%1 takes %2, not '%3'.").arg(Name, range, parser.value(Name)));
    };
    if (parser.isSet(color)) {
        // Lower case makes "Red" match the row's "red"; the refusal below still quotes what was
        // typed.
        const QString name = parser.value(color).toLower();
        int32_t index = 0;
        // The count is tested first, so ColourRow is not asked for a row past the last one. Ending
        // at the count means that no name matched.
        while (index < ColourCount() && Latin1(ColourRow(index).Option) != name) {
            ++index;
        }
        if (index == ColourCount()) {
            return Refuse(program, CommandLine::tr("--color takes %1, not '%2'.")
                                       .arg(ColourNames(), parser.value(color)));
        }
        // The 1 only marks the colour as chosen; ApplyCommandLine works out its number from the
        // row's place. Given twice, --color yields its last value, so no more than one colour gets
        // into the map.
        result.Settings[std::string(ColourRow(index).Control)] = 1;
    }
    if (parser.isSet(renderer)) {
        const qsizetype index = kRenderers.indexOf(parser.value(renderer).toLower());
        if (index < 0) {
            return Refuse(program, CommandLine::tr("--renderer takes gl, cpu or auto, not '%1'.")
                                       .arg(parser.value(renderer)));
        }
        result.Renderer = static_cast<TRenderer>(index);
    }
    for (const TSettingRow& row : FireSettingRows) {
        const QString name = Latin1(row.Option);
        // The kind and the name are tested before isSet, which logs a warning when asked about an
        // option that was not declared.
        if (row.Kind != TSettingKind::Slider || name.isEmpty() || !parser.isSet(name)) {
            continue;
        }
        const std::optional<int32_t> value = ParseInteger(parser.value(name), row.Min, row.Max);
        if (!value) {
            return refuseNumber(name, row.Min, row.Max);
        }
        // The key is the control's name, not the option's, because ApplyCommandLine looks the rows
        // up by it.
        result.Settings[std::string(row.Control)] = *value;
    }
    if (parser.isSet(maxFps)) {
        result.MaxFps = ParseInteger(parser.value(maxFps), 0, kNoLimit);
        // Tests whether there is a number, not whether it is zero: "--max-fps 0" holds 0 and
        // passes, and stays distinct from the option not being given.
        if (!result.MaxFps) {
            return refuseNumber(maxFps.names().constFirst(), 0, kNoLimit);
        }
    }
    if (parser.isSet(burnOut)) {
        result.BurnOut = ParseInteger(parser.value(burnOut), 1, 600);
        if (!result.BurnOut) {
            return refuseNumber(burnOut.names().constFirst(), 1, 600);
        }
    }
    return result;
}

// Walks the rows and not the map, because a colour's number comes from counting rows. A setting
// that was not given keeps the value it has in Settings.
void ApplyCommandLine(const TCommandLine& Options, TFireSettings& Settings) {
    int32_t colour = 0;
    for (const TSettingRow& row : FireSettingRows) {
        const auto given = Options.Settings.find(std::string(row.Control));
        if (given != Options.Settings.end()) {
            if (row.Kind == TSettingKind::Slider) {
                SetSliderValue(Settings, row, given->second);
            } else if (row.Kind == TSettingKind::Colour) {
                // At this point colour is the number of colour rows already passed, so the third
                // colour row stores 2.
                Settings.Color = colour;
            } else {
                Settings.*row.Flag = given->second != 0;
            }
        }
        // Counts every colour row, given or not, and only after the row was handled, so that the
        // first one is number 0.
        colour += row.Kind == TSettingKind::Colour ? 1 : 0;
    }
}
