// SPDX-License-Identifier: MIT
// A clean run for the screen tests, inside the program diskette.
#include "screen_support.h"

#include "../test_support.h"
#include "forms/keyboard.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "screens/dates.h"
#include "screens/prep_courses.h"
#include "shell/startup.h"
#include "tables/hs_directory.h"
#include "tables/tables.h"

namespace fs = std::filesystem;

namespace {
// Set by run and cleared by TearDown, so bells counts on the backend of the latest run and gives 0
// before the first one.
HeadlessBackend* keys_backend = nullptr;
}

void HighSchoolScreenTest::SetUp() {
    AdaptiveTest::SetUp();
    previous_dir_ = fs::current_path();
    // The tables below are opened by bare name, so the folder must change before they are loaded;
    // the old folder is kept first for TearDown to put back.
    fs::current_path(VANTOLY_DISKETTE);
    load_code_table(state_table, "STATE.TXT");
    load_code_table(city_table, "CITY.TXT");
}

void HighSchoolScreenTest::TearDown() {
    fs::current_path(previous_dir_);
    keys_backend = nullptr;
    AdaptiveTest::TearDown();
}

// InputEnded is thrown out of the waiting screen procedure, and catching it here turns "ran out of
// keys" into false.
bool HighSchoolScreenTest::run(void (*screen_procedure)(), std::vector<KeyCode> keys) {
    keys_backend = &install_keys(std::move(keys));
    set_hot_key(key::f2, pick_list_hot_key, 0);
    set_hot_key(key::ctrl_k, delete_row_hot_key, 0);
    snapshot_on_key();
    try {
        screen_procedure();
    } catch (const InputEnded&) {
        return false;
    }
    return true;
}

int HighSchoolScreenTest::bells() const {
    return keys_backend == nullptr ? 0 : keys_backend->bells();
}

std::vector<KeyCode> typed(std::string_view text) {
    return keys_of(text);
}

std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string screen_row(int row) {
    return screen_text(row);
}

bool snapshot_shows(std::string_view text) {
    // Rows are searched one by one, so a text that wraps onto a second row is not found.
    for (int r = 0; r < 25; ++r)
        if (snapshot_text(r).find(text) != std::string::npos) return true;
    return false;
}
