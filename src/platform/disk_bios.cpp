// SPDX-License-Identifier: MIT
// The emulated diskette services: a drive's folder stands for the diskette in it.
#include "platform/disk_bios.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/dos.h"
#include "platform/folders.h"

namespace {

std::array<DriveKind, 2> drive_kinds{};

// The folder of a diskette drive, when it can be listed (a diskette is in it).
bool diskette_readable(int drive) {
    if (drive != drive_a && drive != drive_b) return false;
    const std::string& folder = drive_folder(drive);
    if (folder.empty()) return false;
    return can_list_folder(folder);
}

// The kind in force: the drive folder's own setting first, then the run's.
DriveKind kind_of(int drive) {
    if (drive != drive_a && drive != drive_b) return DriveKind{};
    if (auto text = read_text_file(path_on_drive(drive, drive_kind_file))) {
        if (auto kind = parse_drive_kind(*text)) return *kind;
    }
    return drive_kinds[static_cast<std::size_t>(drive)];
}

}  // namespace

std::optional<DriveKind> parse_drive_kind(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    std::size_t end = 0;
    while (end < text.size() && !blank(text[end])) ++end;
    std::string word(text.substr(0, end));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    DriveKind kind;
    if (word == "1.44m") return kind;
    if (word == "720k") {
        kind.sectors_per_track = 9;
        return kind;
    }
    if (word == "changed") {
        kind.read_status = bios_status::diskette_changed;
        return kind;
    }
    if (word == "no-size") {
        kind.parameters_status = bios_status::bad_command;
        return kind;
    }
    if (word == "not-ready") {
        kind.read_status = bios_status::time_out;
        return kind;
    }
    constexpr std::string_view status_prefix = "status=";
    if (word.size() == status_prefix.size() + 2 && word.starts_with(status_prefix)) {
        unsigned value = 0;
        const char* first = word.data() + status_prefix.size();
        const char* last = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(first, last, value, 16);
        if (ec == std::errc{} && ptr == last) {
            kind.read_status = static_cast<std::uint8_t>(value);
            return kind;
        }
    }
    return std::nullopt;
}

void set_drive_kind(int drive, const DriveKind& kind) {
    if (drive == drive_a || drive == drive_b) drive_kinds[static_cast<std::size_t>(drive)] = kind;
}

void reset_drive_kinds() {
    drive_kinds = {};
}

std::uint8_t bios_disk_reset(int drive) {
    return diskette_readable(drive) ? bios_status::ok : bios_status::time_out;
}

std::uint8_t bios_disk_read(int drive, int, int, int, std::span<std::uint8_t> buffer) {
    if (!diskette_readable(drive)) return bios_status::time_out;
    const DriveKind kind = kind_of(drive);
    if (kind.read_status != bios_status::ok && kind.read_status != bios_status::diskette_changed)
        return kind.read_status;
    // The folder holds files, not sectors: the sector reads as zeros.
    std::fill(buffer.begin(), buffer.begin() + std::min<std::size_t>(buffer.size(), 512), 0);
    return kind.read_status;
}

DriveParameters bios_disk_parameters(int drive) {
    DriveParameters p;
    if (!diskette_readable(drive)) {
        p.status = bios_status::time_out;
        return p;
    }
    const DriveKind kind = kind_of(drive);
    p.status = kind.parameters_status;
    if (p.status != bios_status::ok) return p;
    // CH: the highest cylinder (79), CL: the highest sector; DH: the highest head,
    // DL: the number of diskette drives.
    p.cx = static_cast<std::uint16_t>((79 << 8) | kind.sectors_per_track);
    p.dx = static_cast<std::uint16_t>((1 << 8) | 2);
    return p;
}
