// SPDX-License-Identifier: MIT
// A template filled in: each line that holds a marker "generated: NAME" becomes a generated block.
#include "Template.h"

#include <set>
#include <sstream>
#include <stdexcept>

namespace {

constexpr std::string_view kMarker = "generated: ";

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || c == '-';
}

} // namespace

std::string fillTemplate(const std::string& text, const std::map<std::string, Lines>& blocks) {
    std::istringstream in(text);
    std::string result;
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(kMarker);
        if (at == std::string::npos) {
            result += line + '\n';
            continue;
        }
        size_t end = at + kMarker.size();
        while (end < line.size() && isNameChar(line[end])) {
            ++end;
        }
        const std::string name = line.substr(at + kMarker.size(), end - at - kMarker.size());
        const auto block = blocks.find(name);
        if (block == blocks.end()) {
            throw std::runtime_error("no block is generated for the marker \"" + name + "\"");
        }
        if (!seen.insert(name).second) {
            throw std::runtime_error("the marker \"" + name + "\" is given twice");
        }
        const std::string indent = line.substr(0, line.find_first_not_of(" \t"));
        for (const std::string& each : block->second) {
            result += each.empty() ? "\n" : indent + each + '\n';
        }
    }
    for (const auto& [name, lines] : blocks) {
        if (!seen.count(name)) {
            throw std::runtime_error("the marker \"" + name + "\" is missing");
        }
    }
    return result;
}
