// SPDX-License-Identifier: MIT
// The file layer's promises that hold on every host, written to the host-neutral
// headers only, so that the same tests run here and, cross-built, on Windows (under
// wine): a file replaced over an old one, a file another program holds open, the
// device names a host keeps for itself, folders named outside ASCII, and which
// paths say where they are by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/folders.h"
#include "platform/host_files.h"

namespace {

namespace fs = std::filesystem;

// Windows keeps device names; no POSIX host does.
const bool windows_host = is_reserved_device_name("CON");

std::string text_of(const fs::path& p) {
    const std::u8string u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
}

// A fresh folder of the test's own, removed with everything in it afterwards.
class FileLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                (std::string("vantoly-file-layer-") + info->name() + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_);
        dir = text_of(root_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string in(const std::string& name) const { return dir + "/" + name; }
    std::string read(const std::string& path) const {
        std::string bytes;
        EXPECT_EQ(read_whole_file(path, 1 << 20, bytes), FileRead::ok) << path;
        return bytes;
    }
    // The folder's entries, each in UTF-8.
    std::vector<std::string> entries(const std::string& folder) const {
        std::vector<std::string> names;
        EXPECT_EQ(for_each_entry(folder, [&](std::string_view n, bool) { names.emplace_back(n); }),
                  "");
        return names;
    }
    std::string dir;

  private:
    fs::path root_;
};

TEST_F(FileLayer, ReplacesAnExistingFileEveryTime) {
    // The second and later saves replace the file the first one made.
    for (const std::string text : {"first", "second, longer", "3"}) {
        ASSERT_TRUE(safe_write_file(in("saved"), text));
        EXPECT_EQ(read(in("saved")), text);
    }
    for (const std::string text : {"pair one", "pair two"}) {
        const std::string second = text + "!";
        const FileToWrite files[] = {{"saved", text}, {"ovkapp.dat", second}};
        ASSERT_TRUE(replace_files_together(dir, files));
        EXPECT_EQ(read(in("saved")), text);
        EXPECT_EQ(read(in("ovkapp.dat")), text + "!");
    }
    // Nothing but the two files is left: no marker, no temporary file.
    EXPECT_EQ(entries(dir).size(), 2u);
}

TEST_F(FileLayer, BytesComeBackExactlyWithoutLineEndChanges) {
    const std::string bytes = std::string("a\r\nb\nc\x1A\r\x00\xFF", 10);
    ASSERT_TRUE(safe_write_file(in("saved"), bytes));
    EXPECT_EQ(read(in("saved")), bytes);
    std::uint64_t size = 0;
    EXPECT_EQ(path_kind(in("saved"), &size), PathKind::regular);
    EXPECT_EQ(size, bytes.size());
}

TEST_F(FileLayer, ReplacesAFileAnotherProgramHoldsOpenForAMoment) {
    ASSERT_TRUE(safe_write_file(in("saved"), std::string("old")));
    // Another program (an indexer, a virus scanner) has the file open and lets go
    // shortly: the save waits for it rather than failing.
    std::FILE* held = std::fopen(in("saved").c_str(), "rb");
    ASSERT_NE(held, nullptr);
    std::atomic<bool> closed{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::fclose(held);
        closed = true;
    });
    const bool saved = safe_write_file(in("saved"), std::string("new"));
    other.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(read(in("saved")), "new");
    EXPECT_EQ(entries(dir).size(), 1u);
}

TEST_F(FileLayer, AFileHeldOpenForGoodKeepsItsOldBytesOrIsReplaced) {
    ASSERT_TRUE(safe_write_file(in("saved"), std::string("old")));
    std::FILE* held = std::fopen(in("saved").c_str(), "rb");
    ASSERT_NE(held, nullptr);
    const bool saved = safe_write_file(in("saved"), std::string("new"));
    std::fclose(held);
    // Windows refuses to replace a file that is open without shared deletion: the
    // save then says it failed and the old file is whole. A POSIX host replaces it.
    EXPECT_EQ(saved, !windows_host);
    EXPECT_EQ(read(in("saved")), saved ? "new" : "old");
    // Either way no temporary file is left behind.
    EXPECT_EQ(entries(dir).size(), 1u);
}

TEST(DeviceNames, AreKnownOnlyWhereTheHostKeepsThem) {
    struct Case {
        const char* name;
        bool reserved_on_windows;
    };
    const Case cases[] = {
        {"CON", true},          {"con", true},
        {"lpt1.prn", true},     {"LPT9", true},
        {"COM1.txt", true},     {"nul", true},
        {"aux.dat.bak", true},  {"PRN ", true},
        {"dir/Com3.log", true}, {"C:\\x\\NUL.txt", true},
        {"CONSOLE", false},     {"LPT10", false},
        {"COM0", false},        {"lpt", false},
        {"printer.txt", false}, {"saved", false},
        {"CONx.txt", false},    {"x.con", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_reserved_device_name(c.name), windows_host && c.reserved_on_windows) << c.name;
}

TEST_F(FileLayer, ADeviceNameIsNeverWrittenOrReadAsAFile) {
    if (!windows_host) GTEST_SKIP() << "this host keeps no device names";
    for (const std::string name : {"CON", "lpt1.prn", "NUL", "aux.txt", "COM1"}) {
        EXPECT_FALSE(safe_write_file(in(name), std::string("x"))) << name;
        std::string bytes;
        EXPECT_NE(read_whole_file(in(name), 100, bytes), FileRead::ok) << name;
        EXPECT_EQ(path_kind(in(name)), PathKind::missing) << name;
        EXPECT_FALSE(is_regular_file(in(name))) << name;
    }
    const std::string a = "a", b = "b";
    const FileToWrite pair[] = {{"saved", a}, {"prn.dat", b}};
    EXPECT_FALSE(replace_files_together(dir, pair));
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(FileLayer, FoldersNamedOutsideAsciiWorkThroughout) {
    const std::string folder = in("Ünïcødé ß 学生 é");
    ASSERT_TRUE(make_private_folder(folder + "/A"));
    EXPECT_TRUE(is_folder(folder + "/A"));
    EXPECT_TRUE(can_list_folder(folder + "/A"));
    const std::string file = folder + "/A/ñame.TXT";
    ASSERT_TRUE(safe_write_file(file, std::string("données")));
    EXPECT_EQ(read(file), "données");
    EXPECT_TRUE(is_regular_file(file));
    const std::string one = "1", two = "2";
    const FileToWrite pair[] = {{"saved", one}, {"ovkapp.dat", two}};
    ASSERT_TRUE(replace_files_together(folder + "/A", pair));
    EXPECT_EQ(read(folder + "/A/ovkapp.dat"), "2");
    std::vector<std::string> names = entries(folder + "/A");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ovkapp.dat", "saved", "ñame.TXT"}));
    EXPECT_NE(canonical_folder(folder + "/A").find("学生"), std::string::npos);
    EXPECT_TRUE(rename_path(file, folder + "/A/ñew.TXT"));
    EXPECT_TRUE(remove_file(folder + "/A/ñew.TXT"));
    EXPECT_EQ(path_kind(folder + "/A/ñew.TXT"), PathKind::missing);
}

TEST(Paths, AreAbsoluteWhenTheySayWhereTheyAre) {
    struct Case {
        const char* path;
        bool posix, windows;
    };
    const Case cases[] = {
        {"/home/student/A", true, true},
        {"C:\\Users\\student\\A", false, true},
        {"Z:\\tmp\\A", false, true},
        {"z:/tmp/A", false, true},
        {"\\\\server\\share\\A", false, true},
        {"C:relative", false, false},
        {"A", false, false},
        {"./A", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_absolute_path(c.path), windows_host ? c.windows : c.posix) << c.path;
}

TEST_F(FileLayer, AbsolutePathsKeepTheirPlaceAndRelativeOnesGetOne) {
    EXPECT_EQ(absolute_path(dir), dir);
    const std::string made = absolute_path("A");
    EXPECT_TRUE(is_absolute_path(made)) << made;
    EXPECT_NE(made.find('A'), std::string::npos);
    EXPECT_EQ(absolute_path(""), "");
}

}  // namespace
