// SPDX-License-Identifier: MIT
// Whole-file writes: the new file appears only complete, and a failure at any step
// leaves the old file exactly as it was, with no temporary file behind.
#include "platform/host_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../storage/storage_test_support.h"

using namespace storage_test;

namespace {

std::span<const char> bytes_of(const std::string& s) {
    return {s.data(), s.size()};
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(SafeWrite, CreatesAFileWithExactlyTheBytes) {
    ScratchFolder dir;
    RecordedServices services;
    std::string data("AB\0\n\x1a\xff", 6);
    ASSERT_TRUE(safe_write_file(dir.file("saved"), bytes_of(data)));
    EXPECT_EQ(read_bytes(dir.file("saved")), data);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"saved"});
}

TEST(SafeWrite, ReplacesAnOldFileOfAnotherLength) {
    ScratchFolder dir;
    RecordedServices services;
    write_bytes(dir.file("ovkapp.dat"), std::string(5000, 'x'));
    ASSERT_TRUE(safe_write_file(dir.file("ovkapp.dat"), bytes_of("new")));
    EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), "new");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"ovkapp.dat"});
}

TEST(SafeWrite, KeepsTheOldFileWhateverStepFails) {
    for (WriteFault fault :
         {WriteFault::create, WriteFault::write, WriteFault::sync, WriteFault::rename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        ScratchFolder dir;
        RecordedServices services;
        write_bytes(dir.file("saved"), "the previous application");
        set_write_fault(fault);
        EXPECT_FALSE(safe_write_file(dir.file("saved"), bytes_of(std::string(4691, 'n'))));
        set_write_fault(WriteFault::none);
        EXPECT_EQ(read_bytes(dir.file("saved")), "the previous application");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"saved"});
    }
}

TEST(SafeWrite, FailsWithoutAFileWhenThereWasNone) {
    ScratchFolder dir;
    RecordedServices services;
    set_write_fault(WriteFault::write);
    EXPECT_FALSE(safe_write_file(dir.file("saved"), bytes_of("data")));
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(SafeWrite, RefusesToReplaceAFolder) {
    ScratchFolder dir;
    RecordedServices services;
    fs::create_directory(dir.path() / "saved");
    write_bytes(dir.file("saved/inside"), "kept");
    EXPECT_FALSE(safe_write_file(dir.file("saved"), bytes_of("data")));
    EXPECT_EQ(read_bytes(dir.file("saved/inside")), "kept");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"saved"});
}

TEST(SafeWrite, FailsInAMissingFolderOrWithoutAPath) {
    ScratchFolder dir;
    RecordedServices services;
    EXPECT_FALSE(safe_write_file(dir.file("no/such/folder/saved"), bytes_of("data")));
    EXPECT_FALSE(safe_write_file("", bytes_of("data")));
    EXPECT_FALSE(safe_write_file(dir.path().string() + "/", bytes_of("data")));
}

TEST(SafeWrite, WritesAnEmptyFile) {
    ScratchFolder dir;
    RecordedServices services;
    ASSERT_TRUE(safe_write_file(dir.file("empty"), {}));
    EXPECT_TRUE(fs::exists(dir.file("empty")));
    EXPECT_EQ(fs::file_size(dir.file("empty")), 0u);
}
