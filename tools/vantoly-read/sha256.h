// SPDX-License-Identifier: MIT
// SHA-256 of a few kilobytes, as lower-case hexadecimal: the key that tells a record
// already loaded from a new one.
#pragma once

#include <span>
#include <string>

namespace vantoly_read {

// With the processor's SHA instructions where it has them.
std::string sha256_hex(std::span<const char> bytes);
// The same without them, everywhere (the tests compare the two).
std::string sha256_hex_portable(std::span<const char> bytes);

}  // namespace vantoly_read
