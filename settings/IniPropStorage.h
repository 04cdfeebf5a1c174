// SPDX-License-Identifier: MIT
// TIniPropStorage: control properties kept in one section of the settings file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One control property kept in the settings file, read and assigned as an integer.
//
// What the store relies on: Get gives the control's current value (a check mark as 1 or 0).
// Set receives the stored integer as read, any 32-bit value; the control makes it valid: a
// slider clamps it to its range and runs its change handler only when its position really
// changes; a check mark takes any non-zero value as checked and runs no click handler, and
// checking a radio item unchecks the others of its group.
struct TStoredProperty {
    std::string Key;
    std::function<int32_t()> Get;
    std::function<void(int32_t)> Set;
    // The value at first run, taken for a stored text that is no whole number.
    int32_t Default = 0;
    // Properties of one non-empty group (radio items) make one value: they are saved together.
    std::string Group;
};

// Keeps control properties in one section of an INI file: restored once at start-up, saved
// once at close.
//
// Restore reads the file and assigns every property in order. A stored whole decimal number is
// assigned as it is (beyond 32 bits, the nearer end of that range), for the control to clamp; any
// other stored text gives the property's default, and a line in RestoreNotes says so. A missing
// file, section or key gives the property's current value, read just before it is assigned (so
// a radio item unchecked by an earlier one in the list stays unchecked). A file that exists but
// cannot be read assigns nothing and leaves the store unrestored, so the file is never
// overwritten.
//
// A section that occurs more than once is read as one (see IniDocument), and a line in
// RestoreNotes says so.
//
// Save, allowed only after a completed Restore, reads the file again and merges: a property
// changed since Restore takes its current value; one whose stored text another program (another
// instance) changed meanwhile keeps that text; any other takes its current value where the file
// does not hold it (read as Restore reads it). When nothing is to be set, the file is not written
// at all. Two instances saving at once take turns, so neither loses what the other has written.
// Otherwise the whole file is replaced in one step: other sections, keys, comments and blank lines
// are carried over, and a changed line keeps its layout. A failure leaves the old file as it was
// and returns false, and SaveFailure then says why in one line.
class TIniPropStorage {
public:
    TIniPropStorage(std::string FileName, std::string IniSection,
                    std::vector<TStoredProperty> Properties);

    void Restore();
    bool Save();
    bool Restored() const { return FRestored; }
    const std::string& SaveFailure() const { return FSaveFailure; }
    // What Restore found amiss in the file, one line each.
    const std::vector<std::string>& RestoreNotes() const { return FRestoreNotes; }

private:
    std::string FFileName;
    std::string FIniSection;
    std::vector<TStoredProperty> FProperties;
    bool FRestored = false;
    std::string FSaveFailure;
    std::vector<std::string> FRestoreNotes;
    // What Restore found in the file and what the properties held after it, one per property.
    std::vector<std::optional<std::string>> FRestoredTexts;
    std::vector<int32_t> FRestoredValues;
};
