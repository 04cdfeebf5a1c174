// SPDX-License-Identifier: MIT
// Writes a file made from the fire's settings table: a template with its markers filled in
// (KIND xml, man, metainfo or dict), the settings' JSON for the end-to-end tests (KIND json), or
// the texts to translate (KIND tr). Usage: settingsgen KIND OUTPUT [TEMPLATE]
#include "SettingsText.h"
#include "Template.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    // The JSON and the texts to translate are made without a template.
    const bool whole = (kind == "json" || kind == "tr") && argc == 3;
    // A row the text cannot be written from (a slider without its high end's word) is refused
    // like a broken template: one line, and no file.
    try {
        const auto blocks = whole ? std::map<std::string, Lines>{} : generatedBlocks(kind);
        if (!whole && (blocks.empty() || argc != 4)) {
            std::fprintf(stderr, "usage: settingsgen xml|man|metainfo|dict OUTPUT TEMPLATE\n"
                                 "       settingsgen json|tr OUTPUT\n");
            return 2;
        }
        const std::string text = !whole         ? fillTemplate(readFile(argv[3]), blocks)
                                 : kind == "tr" ? translationTexts()
                                                : settingsJson();
        writeFile(argv[2], text);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "settingsgen: %s: %s\n",
                     argc > 3 ? argv[3] : (argc > 2 ? argv[2] : kind.c_str()), error.what());
        return 1;
    }
    return 0;
}
