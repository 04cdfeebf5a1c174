// SPDX-License-Identifier: MIT
// The settings file's INI text as a document that keeps what it does not change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An INI text held line by line, so that rewriting it changes only the entries that were set.
//
// Reading: a UTF-8 byte order mark at the very start is taken off, and written back in front of
// the text. Lines end at "\n"; "\r" at the end of a line is blank, so CR LF text reads like LF
// text, and it is kept, so each line is written back with the ending it had.
// After blanks (space, tab, CR, VT, FF) are dropped from both ends, a line "[name]" starts the
// section "name" (blanks inside the brackets dropped too); a line starting with ";" or "#" is a
// comment; a line with a "=" after a non-empty key is an entry "key=value", key and value
// without surrounding blanks. Every other line (text without "=", NUL bytes, binary garbage)
// is kept as it stands but means nothing. Section and key names match without regard to ASCII
// letter case. A section that occurs more than once (a file edited by hand, or put together from
// two) reads as one section: its occurrences in order, a later entry of a key over an earlier
// one, and the entry read is the one updated.
//
// Writing: every line is written as it was read, blank lines and comments included, and ends
// with "\n", the last one too, after the "\r" it had; so an unchanged text comes back byte for
// byte but for a final line ending it lacked. Lines that are added (an entry, a section, the
// empty line before a section added) end as the first line with anything on it does, "\r\n" or
// "\n"; so does a last line that ended without either.
class IniDocument {
public:
    static IniDocument parse(std::string_view text);

    bool hasSection(std::string_view section) const { return sectionCount(section) != 0; }

    // How many times the section's header occurs.
    size_t sectionCount(std::string_view section) const;

    // The value of key in section, or nothing when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The entry read (the last of the key) keeps its line, its key's spelling and the blanks around
    // its "=" and its value, and gets the new value in place of the old; a missing key is added
    // after the last non-blank line of its section; a missing section is added at the end of the
    // text, after an empty line unless the text ends with a blank line.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    struct Section {
        std::string name;
        std::string header;
        std::vector<std::string> lines;
    };

    Section* lastSection(std::string_view name);

    bool m_byteOrderMark = false;
    bool m_crlf = false;
    std::vector<std::string> m_preamble;
    std::vector<Section> m_sections;
};
