// SPDX-License-Identifier: MIT
// Test support for the screens that read data files while they run: a fixture that
// runs each test in a scratch folder holding copies of the shipped data files, with
// the code tables the screens use loaded from there.
//
//   class CampusCheck : public DisketteTest {};  // cwd = scratch folder, tables loaded
//   write_file("CAMPUS.TXT", "01:A\n");          // replaces a file of the folder
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "adaptive_support.h"
#include "screens/major_block.h"
#include "shell/campus_screen.h"
#include "tables/tables.h"

class DisketteTest : public AdaptiveTest {
  protected:
    void SetUp() override {
        AdaptiveTest::SetUp();
        namespace fs = std::filesystem;
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("vantoly-screens-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const auto& entry : fs::directory_iterator(VANTOLY_DISKETTE))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder_ / entry.path().filename());
        fs::current_path(folder_);
        for (auto [table, name] : std::initializer_list<std::pair<CodeTable*, const char*>>{
                 {&campus_table, "CAMPUS.TXT"},
                 {&term_sem_table, "TERM_SEM.TXT"},
                 {&term_qua_table, "TERM_QUA.TXT"},
                 {&term_414_table, "TERM_414.TXT"},
                 {&ethnic_table, "ETHNIC.TXT"},
                 {&stulevel_table, "STULEVEL.TXT"},
                 {&cred_table, "CRED.TXT"},
                 {&cred_cd_table, "CRED_CD.TXT"},
                 {&citizen_table, "CITIZEN.TXT"},
                 {&state_table, "STATE.TXT"},
                 {&country_table, "COUNTRY.TXT"},
             })
            load_code_table(*table, name);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        AdaptiveTest::TearDown();
    }

    static void write_file(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
