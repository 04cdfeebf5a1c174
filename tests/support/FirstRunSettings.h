// SPDX-License-Identifier: MIT
// The settings file the program writes when nothing was stored or changed before.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// Read from the one file that holds it (a seed of the settings fuzzer too), whose path the build
// gives as CINDROVA_FIRST_RUN_FILE.
inline const std::string& firstRunSettings() {
    static const std::string text = [] {
        std::ifstream in(CINDROVA_FIRST_RUN_FILE, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", CINDROVA_FIRST_RUN_FILE);
            std::abort();
        }
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return text;
}
