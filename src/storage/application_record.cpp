// SPDX-License-Identifier: MIT
// The one application record of the run.
#include "storage/application_record.h"

#include <type_traits>

// Copied and cleared as plain bytes: no member may need construction.
static_assert(std::is_trivially_copyable_v<ApplicationRecord>);
static_assert(std::is_standard_layout_v<ApplicationRecord>);

// Statically allocated and zero-initialised: every buffer empty, every flag 0.
ApplicationRecord app{};

void reset_application_record() {
    app = ApplicationRecord{};
}
