// SPDX-License-Identifier: MIT
// A clean run for the tests of screens 10, 11 and 12.
#include "college_screens_support.h"

#include "forms/keyboard.h"
#include "screens/screen11_colleges.h"
#include "screens/screen12_courses.h"
#include "shell/startup.h"
#include "tables/tables.h"

namespace {
void load_table(CodeTable& t, const char* name) {
    // The path is a temporary string that lives until the call returns, so the pointer must not be
    // kept beyond it.
    load_code_table(t, (std::string(VANTOLY_FIXTURES) + "/college_screens/" + name).c_str());
}
}  // namespace

void CollegeScreensTest::SetUp() {
    // The base set-up runs first, so nothing it does can undo the table loads below.
    AdaptiveTest::SetUp();
    load_table(cc_table, "CC.TXT");
    load_table(trm_qua_table, "TRM_QUA.TXT");
    load_table(sdegree_table, "SDEGREE.TXT");
}

void CollegeScreensTest::TearDown() {
    AdaptiveTest::TearDown();
}

HeadlessBackend& CollegeScreensTest::run(void (*screen_procedure)(), std::vector<KeyCode> keys) {
    HeadlessBackend& backend = install_keys(std::move(keys));
    set_hot_key(key::f2, pick_list_hot_key, 0);
    set_hot_key(key::ctrl_k, delete_row_hot_key, 0);
    // Keys, hot keys and snapshots must be ready before the screen procedure starts, because it
    // takes its keys during the call.
    snapshot_on_key();
    screen_procedure();
    return backend;
}

std::vector<KeyCode> keys_then(std::vector<std::vector<KeyCode>> parts) {
    std::vector<KeyCode> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string pad(std::string_view s, std::size_t n) {
    // A longer text is cut to n characters here, so the resize below has nothing to do but add
    // blanks.
    std::string t(s.substr(0, n));
    t.resize(n, ' ');
    return t;
}
