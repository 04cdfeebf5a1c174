// SPDX-License-Identifier: MIT
// The main window's stored properties, laid out from the settings table when the program compiles.
#include "SessionProperties.h"

#include "FireSettingTable.h"

#include <array>
#include <iterator>

namespace {

constexpr std::array<TSessionProperty, std::size(FireSettingTable)> kSessionProperties = [] {
    std::array<TSessionProperty, std::size(FireSettingTable)> result{};
    for (const TSettingRow& row : FireSettingTable) {
        result[static_cast<size_t>(row.Stored)] = {row.Control, row.Property};
    }
    return result;
}();

} // namespace

constinit const std::span<const TSessionProperty> FormSettingsSessionProperties =
    kSessionProperties;
