// SPDX-License-Identifier: MIT
// Helpers of the fuzz targets: a scratch file for the readers that open a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The private scratch folder of this run, removed again when the run ends.
inline const std::string& scratch_folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/vantoly-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        return std::string(made);
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_folder(), ignored);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

// Writes the input into the scratch file `name` and returns its path.
inline std::string write_scratch(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch_folder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}
