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

// Whose value a property takes at a save: this program's, or the one another program (another
// instance on the same file) stored since Restore read it.
enum class TSaveChoice { Ours, Theirs };

// Ours where this program changed the property since Restore, whatever the file holds now, so
// that of two changes the later save's stands; Theirs where only the file's text changed; Ours
// where neither did, and where the key has gone from the file, which then gets it back. The
// properties of a group count as one: one change makes all of it ours (or theirs), so that a choice
// among radio items is never half one program's, half another's.
std::vector<TSaveChoice> ChooseSaved(const std::vector<TStoredProperty>& Properties,
                                     const std::vector<std::optional<std::string>>& ReadTexts,
                                     const std::vector<int32_t>& ReadValues,
                                     const std::vector<std::optional<std::string>>& Texts,
                                     const std::vector<int32_t>& Values) {
    const auto Together = [&Properties](size_t A, size_t B) {
        return A == B ||
               (!Properties[A].Group.empty() && Properties[A].Group == Properties[B].Group);
    };
    const auto Any = [&](size_t I, const auto& Changed) {
        for (size_t J = 0; J < Properties.size(); ++J) {
            if (Together(I, J) && Changed(J)) {
                return true;
            }
        }
        return false;
    };
    std::vector<TSaveChoice> Choices;
    for (size_t I = 0; I < Properties.size(); ++I) {
        const bool Ours = Any(I, [&](size_t J) { return Values[J] != ReadValues[J]; });
        const bool Theirs = Any(I, [&](size_t J) { return Texts[J] && Texts[J] != ReadTexts[J]; });
        Choices.push_back(!Ours && Theirs ? TSaveChoice::Theirs : TSaveChoice::Ours);
    }
    return Choices;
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
    if (const size_t Count = Ini.sectionCount(FIniSection); Count > 1) {
        FRestoreNotes.push_back(FFileName + ": the section [" + FIniSection + "] is there " +
                                std::to_string(Count) +
                                " times; read as one, a later value over an earlier one");
    }
    FRestoredTexts.clear();
    for (const TStoredProperty& P : FProperties) {
        const std::optional<std::string> Stored = Ini.value(FIniSection, P.Key);
        FRestoredTexts.push_back(Stored);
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
    // Read after all are assigned: a radio item checked later unchecks one assigned before.
    FRestoredValues.clear();
    for (const TStoredProperty& P : FProperties) {
        FRestoredValues.push_back(P.Get());
    }
    FRestored = true;
}

bool TIniPropStorage::Save() {
    if (!FRestored) {
        FSaveFailure = FFileName + " could not be read at start, so it is left as it was";
        return false;
    }
    const TSettingsFileLock Lock(FFileName);
    const SettingsFileContents File = readSettingsFile(FFileName);
    if (File.status == SettingsFileContents::Status::Unreadable) {
        FSaveFailure = FFileName + " cannot be read, so it is left as it was";
        return false;
    }
    IniDocument Ini = IniDocument::parse(File.text);
    std::vector<std::optional<std::string>> Stored;
    std::vector<int32_t> Values;
    for (const TStoredProperty& P : FProperties) {
        Stored.push_back(Ini.value(FIniSection, P.Key));
        Values.push_back(P.Get());
    }
    const std::vector<TSaveChoice> Choices =
        ChooseSaved(FProperties, FRestoredTexts, FRestoredValues, Stored, Values);
    // Only values that changed are set, so a file whose values all stand is left untouched.
    bool Changed = false;
    for (size_t I = 0; I < FProperties.size(); ++I) {
        if (Choices[I] == TSaveChoice::Ours &&
            (!Stored[I] || parseDecimalInt32(*Stored[I]) != Values[I])) {
            Ini.setValue(FIniSection, FProperties[I].Key, std::to_string(Values[I]));
            Changed = true;
        }
    }
    FSaveFailure.clear();
    return !Changed || writeSettingsFile(FFileName, Ini.text(), FIniSection, FSaveFailure);
}
