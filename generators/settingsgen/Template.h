// SPDX-License-Identifier: MIT
// A template filled in: each line that holds a marker "generated: NAME" becomes a generated block.
#pragma once

#include "SettingsText.h"

#include <map>
#include <string>

// The template's text with each marker's line replaced by its block, every line of the block
// indented as the marker is. Throws std::runtime_error, naming the marker, for a marker of no
// known block and for a block whose marker is missing or given twice.
std::string fillTemplate(const std::string& text, const std::map<std::string, Lines>& blocks);
