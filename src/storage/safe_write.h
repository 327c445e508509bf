// SPDX-License-Identifier: MIT
// Writes a whole file so that a failure never leaves a half-written one: the data
// goes to a temporary file in the same folder, is flushed to the disk, and only
// then takes the place of the old file.
#pragma once

#include <span>
#include <string>

// True when every byte reached the disk under `path`. On false the file that was
// there before (if any) is exactly as it was and no temporary file is left behind.
bool safe_write_file(const std::string& path, std::span<const char> bytes);
