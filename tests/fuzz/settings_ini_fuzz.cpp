// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the settings file reader and writer and checks what must hold for
// any file: nothing crashes; writing a parsed file and parsing it again reads the same values
// and writes the same text; the values the program sets read back as set; and the number
// reader agrees with a plain reference.
#include <DecimalInt32.h>
#include <IniDocument.h>
#include <SessionProperties.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Takes each input through two parse, write and parse round trips, the second after every listed
// property has been overwritten, and compares two number readers along the way. The entry point
// keeps one document throughout and reads its stored values before replacing them, so file content
// is tested first and program-set values after. A failed condition aborts the process, which the
// fuzzer records as a crash.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Takes at most one sign and then digits alone, so "", "+" and "--5" give nullopt, while a number
// out of range is clamped instead of refused.
std::optional<int32_t> referenceInt32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // Leading zeros must go before the length test, or "00000000001" would count as too large.
    // More than ten remaining digits exceed the 32-bit range; up to ten fit int64_t, so
    // "-2147483649" is read whole and then clamps to -2147483648.
    const size_t first = text.find_first_not_of('0');
    text = first == std::string_view::npos ? "0" : text.substr(first);
    if (text.size() > 10) {
        return negative ? INT32_MIN : INT32_MAX;
    }
    int64_t magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(FormSettingsSection);

    IniDocument first = IniDocument::parse(input);
    // This text may differ from the input; only text the writer produced has to come back
    // unchanged.
    const std::string written = first.text();
    const IniDocument again = IniDocument::parse(written);
    check(again.text() == written);

    // Derived from the input alone, so the same bytes set the same values and a failure can be
    // replayed.
    uint32_t seed = 2166136261u;
    for (const unsigned char c : input) {
        seed = (seed ^ c) * 16777619u;
    }
    for (const TSessionProperty& p : FormSettingsSessionProperties) {
        const std::string key = p.key();
        const std::optional<std::string> stored = first.value(section, key);
        check(again.value(section, key) == stored);
        check(first.value(lower(section), lower(key)) == stored);
        if (stored) {
            check(parseDecimalInt32(*stored) == referenceInt32(*stored));
        }
    }
    check(parseDecimalInt32(input) == referenceInt32(input));

    for (const TSessionProperty& p : FormSettingsSessionProperties) {
        seed = seed * 1103515245u + 12345u;
        first.setValue(section, p.key(), std::to_string(static_cast<int32_t>(seed)));
    }
    const std::string saved = first.text();
    const IniDocument reread = IniDocument::parse(saved);
    check(reread.text() == saved);
    check(saved.empty() || saved.back() == '\n');
    for (const TSessionProperty& p : FormSettingsSessionProperties) {
        const std::optional<std::string> value = reread.value(section, p.key());
        // The has_value test is needed because two missing values would also compare equal, and
        // the next line dereferences.
        check(value.has_value() && value == first.value(section, p.key()));
        check(parseDecimalInt32(*value).has_value());
    }
    return 0;
}
