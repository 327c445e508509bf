// SPDX-License-Identifier: MIT
// The one application record of the run.
#include "storage/application_record.h"

#include <type_traits>

#include "forms/text.h"

// Copied and cleared as plain bytes: no member may need construction.
static_assert(std::is_trivially_copyable_v<ApplicationRecord>);
static_assert(std::is_standard_layout_v<ApplicationRecord>);

// Statically allocated and zero-initialised: every buffer empty, every flag 0.
ApplicationRecord app{};

void reset_application_record() {
    app = ApplicationRecord{};
}

bool stay_began_at_birth(const ApplicationRecord& record) {
    return text_of(record.stay_began) == text_of(record.birth_date);
}

bool lived_in_home_state_since_birth(const ApplicationRecord& record) {
    return record.born_in_state[0] == 'Y' && stay_began_at_birth(record);
}
