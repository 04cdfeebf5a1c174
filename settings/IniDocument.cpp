// SPDX-License-Identifier: MIT
// Parsing an INI text line by line, looking up and setting entries, writing it back.
#include "IniDocument.h"

#include <algorithm>
#include <utility>

namespace {

// Some editors put the UTF-8 byte order mark at the start of every file they save.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

std::optional<std::string_view> sectionName(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') {
        return std::nullopt;
    }
    return trimmed(t.substr(1, t.size() - 2));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

std::optional<Entry> entry(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        return std::nullopt;
    }
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = trimmed(t.substr(0, eq));
    if (key.empty()) {
        return std::nullopt;
    }
    return Entry{key, trimmed(t.substr(eq + 1))};
}

// Where the value of an entry line lies in the line as it stands: from its first to its last
// character that is not blank; an empty value sits right after the "=".
struct Span {
    size_t at;
    size_t size;
};

Span valueSpan(std::string_view line) {
    size_t at = line.find('=') + 1;
    size_t end = line.size();
    while (at < end && isBlank(line[at])) {
        ++at;
    }
    while (end > at && isBlank(line[end - 1])) {
        --end;
    }
    return Span{at, end - at};
}

bool isBlankLine(const std::string& line) {
    return trimmed(line).empty();
}

// Appending rather than chaining operator+ avoids a false -Wrestrict warning from GCC 12.
std::string joined(std::string_view a, std::string_view b, std::string_view c) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}

// The carriage returns a line ends with, which it keeps: "\r" for a line that ended "\r\n".
std::string_view lineEnding(std::string_view line) {
    size_t n = 0;
    while (n < line.size() && line[line.size() - 1 - n] == '\r') {
        ++n;
    }
    return line.substr(line.size() - n);
}

// The end of the lines without the blank lines at their end.
std::vector<std::string>::const_iterator contentEnd(const std::vector<std::string>& lines) {
    auto end = lines.end();
    while (end != lines.begin() && isBlankLine(*(end - 1))) {
        --end;
    }
    return end;
}

// The line of the entry of key that is read, or null: the last one in the section's last
// occurrence that has it.
template <typename Sections>
auto findEntry(Sections& sections, std::string_view section, std::string_view key)
    -> decltype(&sections.front().lines.front()) {
    for (auto s = sections.rbegin(); s != sections.rend(); ++s) {
        if (!sameName(s->name, section)) {
            continue;
        }
        for (auto line = s->lines.rbegin(); line != s->lines.rend(); ++line) {
            const auto e = entry(*line);
            if (e && sameName(e->key, key)) {
                return &*line;
            }
        }
    }
    return nullptr;
}

} // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    if (text.starts_with(kByteOrderMark)) {
        doc.m_byteOrderMark = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<std::string>* target = &doc.m_preamble;
    bool styleKnown = false;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string line(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // The first line with something on it sets the style of the lines that are added.
        if (!styleKnown && !trimmed(line).empty()) {
            styleKnown = true;
            doc.m_crlf = !lineEnding(line).empty();
        } else if (nl == std::string_view::npos && doc.m_crlf && lineEnding(line).empty()) {
            // The last line, ended by nothing, ends as the others do when written.
            line += '\r';
        }
        if (const auto name = sectionName(line)) {
            doc.m_sections.push_back(Section{std::string(*name), line, {}});
            target = &doc.m_sections.back().lines;
        } else {
            target->push_back(std::move(line));
        }
    }
    return doc;
}

size_t IniDocument::sectionCount(std::string_view name) const {
    return static_cast<size_t>(
        std::count_if(m_sections.begin(), m_sections.end(),
                      [name](const Section& s) { return sameName(s.name, name); }));
}

IniDocument::Section* IniDocument::lastSection(std::string_view name) {
    const auto it = std::find_if(m_sections.rbegin(), m_sections.rend(),
                                 [name](const Section& s) { return sameName(s.name, name); });
    return it == m_sections.rend() ? nullptr : &*it;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    const std::string* line = findEntry(m_sections, section, key);
    if (!line) {
        return std::nullopt;
    }
    return std::string(entry(*line)->value);
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (std::string* line = findEntry(m_sections, section, key)) {
        const Span old = valueSpan(*line);
        line->replace(old.at, old.size, value);
        return;
    }
    const std::string_view ending = m_crlf ? "\r" : "";
    Section* s = lastSection(section);
    if (!s) {
        // One empty line parts the new section from what is above it, unless one is there.
        std::vector<std::string>& above = m_sections.empty() ? m_preamble : m_sections.back().lines;
        const bool lastLineBlank = above.empty() ? m_sections.empty() : isBlankLine(above.back());
        if (!lastLineBlank) {
            above.push_back(std::string(ending));
        }
        m_sections.push_back(
            Section{std::string(section), joined("[", section, "]").append(ending), {}});
        s = &m_sections.back();
    }
    const auto end = contentEnd(s->lines);
    s->lines.insert(s->lines.begin() + (end - s->lines.cbegin()),
                    joined(key, "=", value).append(ending));
}

std::string IniDocument::text() const {
    std::string out = m_byteOrderMark ? std::string(kByteOrderMark) : std::string();
    const auto append = [&out](const std::string& line) {
        out += line;
        out += '\n';
    };
    std::for_each(m_preamble.begin(), m_preamble.end(), append);
    for (const Section& s : m_sections) {
        append(s.header);
        std::for_each(s.lines.begin(), s.lines.end(), append);
    }
    return out;
}
