// SPDX-License-Identifier: MIT
// Fuzz target of the document pager: the first byte counts the keys that follow it,
// the rest is the document.
#include <cstdint>
#include <span>

#include "fuzz_keys.h"
#include "fuzz_support.h"
#include "shell/document_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t n = data[0] < size - 1 ? data[0] : size - 1;
    const std::string path = write_scratch("instruct.txt", data + 1 + n, size - 1 - n);
    fuzz_fresh_run(std::span(data + 1, n));
    try {
        show_document(path.c_str());
    } catch (const KeysEnded&) {
    }
    return 0;
}
