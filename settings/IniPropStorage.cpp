// SPDX-License-Identifier: MIT
// The restore at start-up and the save at close of the stored control properties.
#include "IniPropStorage.h"

#include "DecimalInt32.h"
#include "IniDocument.h"
#include "SettingsFile.h"

#include <string_view>
#include <utility>

namespace {

// A stored text as one short line: control characters and bytes beyond ASCII as "?", and a long
// text cut short, so that a file of garbage cannot fill the terminal.
std::string Printable(std::string_view Text) {
    constexpr size_t kMost = 40;
    std::string Result = "\"";
    for (const char C : Text.substr(0, kMost)) {
        Result += C >= ' ' && C <= '~' ? C : '?';
    }
    return Result + (Text.size() > kMost ? "...\"" : "\"");
}

} // namespace

TIniPropStorage::TIniPropStorage(std::string FileName, std::string IniSection,
                                 std::vector<TStoredProperty> Properties)
    : FFileName(std::move(FileName)), FIniSection(std::move(IniSection)),
      FProperties(std::move(Properties)) {}

void TIniPropStorage::Restore() {
    const SettingsFileContents File = readSettingsFile(FFileName);
    if (File.status == SettingsFileContents::Status::Unreadable) {
        return;
    }
    const IniDocument Ini = IniDocument::parse(File.text);
    FRestoreNotes.clear();
    for (const TStoredProperty& P : FProperties) {
        const std::optional<std::string> Stored = Ini.value(FIniSection, P.Key);
        if (!Stored) {
            P.Set(P.Get());
        } else if (const std::optional<int32_t> Number = parseDecimalInt32(*Stored)) {
            P.Set(*Number);
        } else {
            FRestoreNotes.push_back(FFileName + ": " + P.Key + "=" + Printable(*Stored) +
                                    " is no whole number; its default " +
                                    std::to_string(P.Default) + " is taken");
            P.Set(P.Default);
        }
    }
    FRestored = true;
}

bool TIniPropStorage::Save() {
    if (!FRestored) {
        FSaveFailure = FFileName + " could not be read at start, so it is left as it was";
        return false;
    }
    const SettingsFileContents File = readSettingsFile(FFileName);
    if (File.status == SettingsFileContents::Status::Unreadable) {
        FSaveFailure = FFileName + " cannot be read, so it is left as it was";
        return false;
    }
    // Only values that changed are set, so a file whose values all stand is left untouched.
    IniDocument Ini = IniDocument::parse(File.text);
    bool Changed = false;
    for (const TStoredProperty& P : FProperties) {
        const int32_t Value = P.Get();
        const std::optional<std::string> Stored = Ini.value(FIniSection, P.Key);
        if (!Stored || parseDecimalInt32(*Stored) != Value) {
            Ini.setValue(FIniSection, P.Key, std::to_string(Value));
            Changed = true;
        }
    }
    FSaveFailure.clear();
    return !Changed || writeSettingsFile(FFileName, Ini.text(), FIniSection, FSaveFailure);
}
