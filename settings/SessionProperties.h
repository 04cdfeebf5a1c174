// SPDX-License-Identifier: MIT
// Which of the main window's control properties the settings file keeps, and under which section.
#pragma once

#include "FireSettings.h"

#include <span>
#include <string>
#include <string_view>

// One stored property of the main window: a control's name and the name of its property. The
// window finds the control by this name, its object name, so a row and its control cannot part.
struct TSessionProperty {
    std::string_view Component;
    std::string_view Property;

    // The key in the settings file: "Component_Property", with the case as declared.
    std::string key() const { return std::string(Component) + "_" + std::string(Property); }
};

// The main window's stored settings, in the order they are restored and saved: the fire's
// settings in the places their rows give.
extern const std::span<const TSessionProperty> FormSettingsSessionProperties;

// The settings file's section for the main window: the names of its owners, outermost first,
// the application object (which has no name) given by its class name.
inline constexpr std::string_view FormSettingsSection = "TApplication.FormSettings";
