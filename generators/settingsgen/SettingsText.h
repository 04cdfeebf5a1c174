// SPDX-License-Identifier: MIT
// The text that the fire's settings table writes into the files made from it: the screen saver's
// description, the manual page, the software-centre listing, the settings fuzzer's dictionary, and
// the menu positions and keys the end-to-end tests use.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

using Lines = std::vector<std::string>;

// The blocks of a template of the given kind ("xml", "man", "metainfo", "dict") by their markers'
// names; none for an unknown kind.
std::map<std::string, Lines> generatedBlocks(std::string_view kind);

// The table's texts that a person reads (captions, panels' captions, options' help), marked for
// lupdate in the translation context FireSettingTextContext, and the burn-out choices' captions in
// BurnOutTextContext.
std::string translationTexts();

// The menus' items that come from the table, as the keyboard reaches them, the burn-out timer's
// choices in minutes, and each setting's key and range, as JSON.
std::string settingsJson();
