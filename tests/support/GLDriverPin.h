// SPDX-License-Identifier: MIT
// Keeps the OpenGL drivers loaded until the process ends, for the leak checker's sake.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

// Keeps the loaded OpenGL drivers in memory until the process ends. Closing the X connection
// unloads the driver, and the leak checker, which runs after that, would then report the driver's
// own process-lifetime allocations under an unknown module that no suppression can name.
inline void pinLoadedGLDrivers() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string_view name = info->dlpi_name;
            if (name.ends_with("_dri.so")) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
