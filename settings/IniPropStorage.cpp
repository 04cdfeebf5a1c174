// SPDX-License-Identifier: MIT
// The restore at start-up and the save at close of the stored control properties.
#include "IniPropStorage.h"

#include "DecimalInt32.h"
#include "IniDocument.h"
#include "SettingsFile.h"

#include <utility>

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
    for (const TStoredProperty& P : FProperties) {
        const std::optional<std::string> Stored = Ini.value(FIniSection, P.Key);
        P.Set(Stored ? parseDecimalInt32(*Stored).value_or(0) : P.Get());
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
    IniDocument Ini = IniDocument::parse(File.text);
    for (const TStoredProperty& P : FProperties) {
        Ini.setValue(FIniSection, P.Key, std::to_string(P.Get()));
    }
    FSaveFailure.clear();
    return writeSettingsFile(FFileName, Ini.text(), FIniSection, FSaveFailure);
}
