// SPDX-License-Identifier: MIT
// Fuzz target of the saved file loader: any bytes; what loads must save again as
// the same record, and a file of another length changes nothing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "storage/application_record.h"
#include "storage/saved_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    reset_application_record();
    const SavedApplication before = saved_image(app);
    const bool loaded = load_saved_image(bytes, app);
    if (loaded != (size == saved_application_size)) std::abort();
    if (!loaded) {
        if (saved_image(app) != before) std::abort();
        return 0;
    }
    const SavedApplication image = saved_image(app);
    reset_application_record();
    if (!load_saved_image(image, app) || saved_image(app) != image) std::abort();
    return 0;
}
