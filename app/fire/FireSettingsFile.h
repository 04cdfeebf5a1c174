// SPDX-License-Identifier: MIT
// TFireSettingsFile: the fire's settings kept in the settings file, without any control.
#pragma once

#include <FireSettings.h>
#include <IniPropStorage.h>

#include <string>

class TFire;

// The settings file, read once into the fire and written from the settings it then has in force.
// Both the main window and the fire in another program's window read it so; only the window
// writes it. Each stored value is taken as the window's controls would take it
// (FireStoredProperties).
class TFireSettingsFile final {
public:
    // The settings file of the running program (settingsFilePath).
    explicit TFireSettingsFile(TFire& Fire);
    TFireSettingsFile(const TFireSettingsFile&) = delete;
    TFireSettingsFile& operator=(const TFireSettingsFile&) = delete;

    // A slider whose value really changes reaches the fire at once, the colour and the mute at
    // the end. What the file held amiss is said once, a line each.
    void Restore();
    // The settings in force written where the file holds other values; a file that could not be
    // read is never written. False when the save was refused or failed; SaveFailure says why.
    bool Save();
    const std::string& SaveFailure() const { return m_store.SaveFailure(); }

private:
    TFire& m_fire;
    // What the store reads into and writes from.
    TFireSettings m_settings;
    TIniPropStorage m_store;
};
