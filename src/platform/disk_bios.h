// SPDX-License-Identifier: MIT
// The PC's diskette services as the drive checks see them: reset a drive, read one
// sector, ask for the drive parameters, each answering with a BIOS status byte.
//
// A drive is the folder dos.h maps its letter to. A folder that can be listed
// behaves as a 1.44 MB 3.5" drive with a diskette in it; a drive without a folder,
// or a folder that is missing or cannot be read, answers "time-out" (0x80), as an
// empty drive does. A drive kind (set_drive_kind, or a file ".vantoly-drive" in the
// drive's folder) makes it answer as another drive would: see parse_drive_kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bios_status {
constexpr std::uint8_t ok = 0x00;
constexpr std::uint8_t bad_command = 0x01;
constexpr std::uint8_t diskette_changed = 0x06;
constexpr std::uint8_t time_out = 0x80;
}  // namespace bios_status

// How an emulated drive answers.
struct DriveKind {
    // The status of a sector read (0: the read succeeds).
    std::uint8_t read_status = bios_status::ok;
    // The status of the drive-parameters call, and the highest sector number it
    // reports (18: a 1.44 MB 3.5" drive, 9: a 720 KB one).
    std::uint8_t parameters_status = bios_status::ok;
    std::uint8_t sectors_per_track = 18;
};

// The name of the file in a drive's folder that sets the drive's kind.
constexpr const char* drive_kind_file = ".vantoly-drive";

// Reads a drive kind from its text (first word, case ignored):
//   1.44m       a 1.44 MB 3.5" drive (the default)
//   720k        a 720 KB drive: 9 sectors per track
//   changed     the read reports a changed diskette (0x06)
//   no-size     the drive parameters cannot be read (status 0x01)
//   not-ready   the read times out (0x80), as an empty drive does
//   status=XX   the read reports the status XX (two hexadecimal digits)
// Nothing when the text is none of these.
std::optional<DriveKind> parse_drive_kind(std::string_view text);

// Sets the kind of drive 0 (A:) or 1 (B:) for the whole run; a ".vantoly-drive"
// file in the drive's folder still takes precedence while it is there.
void set_drive_kind(int drive, const DriveKind& kind);
// Back to plain 1.44 MB drives.
void reset_drive_kinds();

// INT 13h function 00h: resets the drive; its status.
std::uint8_t bios_disk_reset(int drive);
// INT 13h function 02h: reads one sector into buffer (at least 512 bytes); its status.
std::uint8_t bios_disk_read(int drive, int cylinder, int head, int sector,
                            std::span<std::uint8_t> buffer);

struct DriveParameters {
    std::uint8_t status = 0;
    std::uint16_t cx = 0;  // CL: the highest sector number (sectors per track)
    std::uint16_t dx = 0;  // DL: the number of diskette drives
};
// INT 13h function 08h: the drive's parameters.
DriveParameters bios_disk_parameters(int drive);
