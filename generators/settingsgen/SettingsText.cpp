// SPDX-License-Identifier: MIT
// The text that the fire's settings table writes into the files made from it.
#include "SettingsText.h"

#include <BurnOutChoices.h>
#include <FireSettings.h>
#include <SessionProperties.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// The option --color takes a colour row's Option as its value.
constexpr std::string_view kColourOption = "color";

std::string str(std::string_view text) {
    return std::string(text);
}

std::string xmlText(std::string_view text) {
    std::string result;
    for (char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Text for roff: a backslash and a minus sign written as roff wants them.
std::string roffText(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == '\\') {
            result += "\\e";
        } else if (c == '-') {
            result += "\\-";
        } else {
            result += c;
        }
    }
    return result;
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string_view::npos ? "" : str(text.substr(first, last - first + 1));
}

// The words of a list in roff's alternating fonts: the first bold, the commas and the last "and"
// or "or" roman, as in .BR red ", " orange " or " yellow
std::string roffList(const std::vector<std::string>& words, std::string_view last) {
    std::string result;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            if (i + 1 < words.size()) {
                result += " \", \" ";
            } else {
                result.append(" \" ").append(last).append(" \" ");
            }
        }
        result += words[i];
    }
    return result;
}

bool isOptionSlider(const TSettingRow& row) {
    return row.Kind == TSettingKind::Slider && !row.Option.empty();
}

std::vector<const TSettingRow*> optionColours() {
    std::vector<const TSettingRow*> result;
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind == TSettingKind::Colour && !row.Option.empty()) {
            result.push_back(&row);
        }
    }
    return result;
}

// The words of a list in prose: "red, orange or yellow".
std::string proseList(const std::vector<std::string>& words, std::string_view last) {
    std::string result;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            if (i + 1 < words.size()) {
                result += ", ";
            } else {
                result.append(" ").append(last).append(" ");
            }
        }
        result += words[i];
    }
    return result;
}

std::map<std::string, Lines> saverBlocks() {
    Lines colours;
    std::vector<std::string> names;
    for (const TSettingRow* row : optionColours()) {
        names.push_back(xmlText(row->Option));
        colours.push_back("<option id=\"" + xmlText(row->Option) + "\" _label=\"" +
                          xmlText(row->Caption) + " flame\" arg-set=\"--" + str(kColourOption) +
                          " " + xmlText(row->Option) + "\"/>");
    }
    // A slider's far left, one step below the program's range, is its default: "as in the
    // window"; its right end is labelled with the row's HighLabel.
    Lines sliders;
    for (const TSettingRow& row : FireSettingRows) {
        if (!isOptionSlider(row)) {
            continue;
        }
        if (!sliders.empty()) {
            sliders.emplace_back();
        }
        if (row.HighLabel.empty()) {
            throw std::runtime_error("the slider " + str(row.Control) +
                                     " has no HighLabel for its high end");
        }
        const std::string option = xmlText(row.Option);
        const std::string below = std::to_string(row.Min - 1);
        sliders.push_back("<number id=\"" + option + "\" type=\"slider\" arg=\"--" + option +
                          " %\"");
        sliders.push_back("        _label=\"" + xmlText(row.Help) +
                          "\" _low-label=\"As in the window\" _high-label=\"" +
                          xmlText(row.HighLabel) + "\"");
        sliders.push_back("        low=\"" + below + "\" high=\"" + std::to_string(row.Max) +
                          "\" default=\"" + below + "\"/>");
    }
    return {{"colours", colours},
            {"colour-names", {proseList(names, "or") + "."}},
            {"sliders", sliders}};
}

// The software-centre listing's prose names the colours and the sliders the command line sets,
// as a user calls them: "red, orange or yellow"; "flame width, flame decay and burning rate".
std::map<std::string, Lines> metainfoBlocks() {
    std::vector<std::string> colours;
    for (const TSettingRow* row : optionColours()) {
        colours.push_back(xmlText(row->Option));
    }
    std::vector<std::string> sliders;
    for (const TSettingRow& row : FireSettingRows) {
        if (isOptionSlider(row)) {
            std::string help = xmlText(row.Help);
            std::transform(help.begin(), help.end(), help.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            sliders.push_back(help);
        }
    }
    return {{"colour-names", {proseList(colours, "or")}},
            {"slider-names", {proseList(sliders, "and")}}};
}

std::map<std::string, Lines> manualBlocks() {
    const std::vector<const TSettingRow*> colours = optionColours();
    Lines synopsis;
    Lines options;
    std::vector<std::string> overridden;
    if (!colours.empty()) {
        const std::string option = "\\-\\-" + roffText(kColourOption);
        synopsis.push_back(".RB [ " + option);
        synopsis.push_back(".IR name ]");
        std::vector<std::string> names;
        for (const TSettingRow* row : colours) {
            names.push_back(roffText(row->Option));
        }
        options.push_back(".TP");
        options.push_back(".BI " + option + " \" name\"");
        options.push_back("The flame's colour:");
        options.push_back(".BR " + roffList(names, "or") + " .");
        overridden.push_back(option);
    }
    for (const TSettingRow& row : FireSettingRows) {
        if (!isOptionSlider(row)) {
            continue;
        }
        const std::string option = "\\-\\-" + roffText(row.Option);
        synopsis.push_back(".RB [ " + option);
        synopsis.push_back(".IR n ]");
        options.push_back(".TP");
        options.push_back(".BI " + option + " \" n\"");
        options.push_back(roffText(row.Help) + ", " + std::to_string(row.Min) + " to " +
                          std::to_string(row.Max) + " (as the " +
                          roffText(trimmed(row.PanelCaption)) + " slider).");
        overridden.push_back(option);
    }
    // The burn-out timer's choices in its prose, joined to the words around them (\\c).
    std::string choices;
    for (size_t i = 0; i < std::size(BurnOutChoices); ++i) {
        if (i > 0) {
            choices += i + 1 < std::size(BurnOutChoices) ? ", " : " or ";
        }
        choices += roffText(BurnOutChoices[i].Caption);
    }
    return {{"synopsis", synopsis},
            {"options", options},
            {"overridden", {".BR " + roffList(overridden, "and")}},
            {"burn-out-choices", {choices + "\\c"}}};
}

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text);
    result += '"';
    return result;
}

// The section and every key of the settings file, in the file's order; the section also in
// lower case, which the reader takes as well.
std::map<std::string, Lines> dictionaryBlocks() {
    std::string lower = str(FormSettingsSection);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Lines keys{quoted("[" + str(FormSettingsSection) + "]"), quoted("[" + lower + "]")};
    for (const TSessionProperty& property : FormSettingsSessionProperties) {
        keys.push_back(quoted(property.key()));
    }
    return {{"settings", keys}};
}

std::string_view kindName(TSettingKind kind) {
    switch (kind) {
    case TSettingKind::Colour:
        return "colour";
    case TSettingKind::Check:
        return "check";
    case TSettingKind::Slider:
        return "slider";
    }
    return "";
}

} // namespace

std::map<std::string, Lines> generatedBlocks(std::string_view kind) {
    if (kind == "xml") {
        return saverBlocks();
    }
    if (kind == "man") {
        return manualBlocks();
    }
    if (kind == "metainfo") {
        return metainfoBlocks();
    }
    if (kind == "dict") {
        return dictionaryBlocks();
    }
    return {};
}

// A menu's items in table order are its items as the keyboard walks them: a separator is
// skipped, and what the window adds after them follows at "count".
std::string settingsJson() {
    std::vector<std::string_view> menus;
    for (const TSettingRow& row : FireSettingRows) {
        if (std::find(menus.begin(), menus.end(), row.Menu) == menus.end()) {
            menus.push_back(row.Menu);
        }
    }
    std::string json = "{\n  \"section\": " + quoted(FormSettingsSection) + ",\n  \"menus\": {";
    for (size_t m = 0; m < menus.size(); ++m) {
        json += (m > 0 ? ",\n    " : "\n    ") + quoted(menus[m]) + ": {\"items\": {";
        int position = 0;
        for (const TSettingRow& row : FireSettingRows) {
            if (row.Menu == menus[m]) {
                const std::string_view item =
                    row.Kind == TSettingKind::Slider ? row.Item : row.Control;
                json += (position > 0 ? ", " : "") + quoted(item) + ": " + std::to_string(position);
                ++position;
            }
        }
        json += "}, \"count\": " + std::to_string(position) + "}";
    }
    json += "\n  },\n  \"burn_out_minutes\": [";
    for (size_t i = 0; i < std::size(BurnOutChoices); ++i) {
        json += (i > 0 ? ", " : "") + std::to_string(BurnOutChoices[i].Minutes);
    }
    json += "],\n  \"settings\": {";
    for (size_t i = 0; i < FireSettingCount; ++i) {
        const TSettingRow& row = FireSettingRows[i];
        json += (i > 0 ? ",\n    " : "\n    ") + quoted(row.Control) +
                ": {\"key\": " + quoted(str(row.Control) + "_" + str(row.Property)) +
                ", \"kind\": " + quoted(kindName(row.Kind)) +
                ", \"option\": " + quoted(row.Option) + ", \"min\": " + std::to_string(row.Min) +
                ", \"max\": " + std::to_string(row.Max) +
                ", \"default\": " + std::to_string(row.Default) + "}";
    }
    return json + "\n  }\n}\n";
}

// Each text a person reads once, in table order; lupdate reads the marks as it reads the code's.
std::string translationTexts() {
    std::vector<std::string> texts;
    for (const TSettingRow& row : FireSettingRows) {
        for (std::string_view text : {row.Caption, row.PanelCaption, row.Help}) {
            const std::string shown = trimmed(text);
            if (!shown.empty() && std::find(texts.begin(), texts.end(), shown) == texts.end()) {
                texts.push_back(shown);
            }
        }
    }
    std::string result = "// Written from the fire's settings table: the texts a person reads.\n";
    for (const std::string& text : texts) {
        result +=
            "QT_TRANSLATE_NOOP(" + quoted(FireSettingTextContext) + ", " + quoted(text) + ")\n";
    }
    result += "// The burn-out timer's choices, in the main window's menu.\n";
    for (const TBurnOutChoice& choice : BurnOutChoices) {
        result += "QT_TRANSLATE_NOOP(" + quoted(BurnOutTextContext) + ", " +
                  quoted(choice.Caption) + ")\n";
    }
    return result;
}
