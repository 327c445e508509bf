// SPDX-License-Identifier: MIT
// The emulated diskette services: a drive folder is a 1.44 MB diskette, a missing
// one an empty drive, and a drive kind makes the drive answer as another would.
#include "platform/disk_bios.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;

class DiskBios : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vantoly_bios_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        set_drive_folder(drive_b, dir_.string());
        reset_drive_kinds();
    }
    void TearDown() override {
        set_drive_folder(drive_b, std::string());
        reset_drive_kinds();
        fs::remove_all(dir_);
    }
    void kind_file(const char* text) { std::ofstream(dir_ / drive_kind_file) << text; }
    std::uint8_t read() {
        std::array<std::uint8_t, 1024> sector{};
        sector.fill(0xAA);
        return bios_disk_read(drive_b, 1, 0, 1, sector);
    }
    fs::path dir_;
};

TEST_F(DiskBios, FolderIsA144MegabyteDiskette) {
    EXPECT_EQ(bios_disk_reset(drive_b), 0);
    EXPECT_EQ(read(), 0);
    const DriveParameters p = bios_disk_parameters(drive_b);
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.cx & 0xFF, 18);
}

TEST_F(DiskBios, MissingFolderOrDriveIsAnEmptyDrive) {
    fs::remove_all(dir_);
    EXPECT_EQ(bios_disk_reset(drive_b), 0x80);
    EXPECT_EQ(read(), 0x80);
    EXPECT_EQ(bios_disk_parameters(drive_b).status, 0x80);
    set_drive_folder(drive_b, std::string());
    EXPECT_EQ(read(), 0x80);
    EXPECT_EQ(bios_disk_read(5, 1, 0, 1, std::span<std::uint8_t>()), 0x80);
}

TEST_F(DiskBios, KindFileInTheFolderWinsOverTheRunsKind) {
    set_drive_kind(drive_b, *parse_drive_kind("720k"));
    EXPECT_EQ(bios_disk_parameters(drive_b).cx & 0xFF, 9);
    kind_file("status=31\n");
    EXPECT_EQ(read(), 0x31);
    kind_file("changed");
    EXPECT_EQ(read(), 0x06);
    EXPECT_EQ(bios_disk_parameters(drive_b).cx & 0xFF, 18);
    kind_file("no-size");
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(bios_disk_parameters(drive_b).status, 0x01);
    // A file that names no kind leaves the run's kind in force.
    kind_file("floppy");
    EXPECT_EQ(bios_disk_parameters(drive_b).cx & 0xFF, 9);
}

}  // namespace
