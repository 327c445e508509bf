// SPDX-License-Identifier: MIT
// The installed data folder, found from the running program's own path, the user's
// own drive A: folder, and which folder is which drive.
#include "platform/install_paths.h"

#include <filesystem>
#include <system_error>

#include "platform/dos.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 inside the program, whatever the host's own encoding of them.
fs::path to_path(const std::string& utf8) {
    // The char8_t string makes the path library read the bytes as UTF-8. Built from a plain
    // std::string, the path would take them in the host's narrow encoding, which on Windows is
    // often a code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string text_of(const fs::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

[[maybe_unused]] fs::path running_program() {
    return to_path(running_program_path());
}

bool is_data_folder(const fs::path& folder) {
    std::error_code ec;
    // With the error code passed in, a folder that is missing or can't be read gives false instead
    // of an exception.
    return fs::is_regular_file(folder / "CAMPUS.TXT", ec);
}

// Whether two paths name the same existing folder (links and ".." resolved).
bool same_folder(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    // A path that doesn't exist sets the error code or compares unequal, so a folder not yet made
    // is the same as no other.
    return fs::equivalent(to_path(a), to_path(b), ec) && !ec;
}

}  // namespace

std::string installed_diskette_folder() {
    const std::string folder = installed_diskette_place(running_program_path());
    return !folder.empty() && is_data_folder(to_path(folder)) ? folder : std::string();
}

std::string build_diskette_folder() {
#if defined(VANTOLY_BUILD_DIR) && defined(VANTOLY_BUILD_DISKETTE)
    const fs::path exe = running_program();
    const fs::path build = to_path(VANTOLY_BUILD_DIR).lexically_normal();
    // Compared as text, without looking at the disk: with the build folder /b, /b/src/prog gives
    // src/prog, while /usr/prog gives ../usr/prog, whose first part shows that it lies outside.
    const fs::path inside = exe.lexically_relative(build);
    if (exe.empty() || inside.empty() || *inside.begin() == "..") return {};
    return is_data_folder(to_path(VANTOLY_BUILD_DISKETTE)) ? std::string(VANTOLY_BUILD_DISKETTE)
                                                           : std::string();
#else
    return {};
#endif
}

std::string program_data_source() {
    std::string folder = installed_diskette_folder();
    return folder.empty() ? build_diskette_folder() : folder;
}

// Returns an empty string on success, otherwise the reason for the user. Files copied before a
// failure stay in the folder, so a second try there is refused as not empty.
std::string make_program_diskette(const std::string& folder, const std::string& source) {
    if (source.empty())
        return "no program data files were found beside this program (neither installed "
               "nor in its build folder)";
    std::error_code ec;
    // Tested before the emptiness check, which would otherwise refuse the data folder with a less
    // helpful message.
    if (same_folder(folder, source)) return "'" + folder + "' is the program's own data folder";
    if (is_reserved_device_name(folder))
        return "'" + folder + "' is a device name, not a folder; choose another name";
    const fs::path place = to_path(folder);
    if (fs::exists(place, ec) && !fs::is_directory(place, ec))
        return "'" + folder + "' is not a folder";
    if (fs::is_directory(place, ec) && !fs::is_empty(place, ec))
        return "'" + folder + "' is not empty; give a new or empty folder";
    fs::create_directories(place, ec);
    if (ec) return "cannot make the folder '" + folder + "': " + ec.message();
    // If the source can't be opened, the iterator starts at its end, the body is skipped and the
    // error code is reported after the loop.
    for (const auto& entry : fs::directory_iterator(to_path(source), ec)) {
        const std::string name = text_of(entry.path().filename());
        // A link, a folder or a student's file left in the data folder is not copied.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec) || is_student_file(name)) continue;
        fs::copy_file(entry.path(), place / to_path(name), ec);
        if (ec) return "cannot copy " + name + ": " + ec.message();
    }
    if (ec) return "cannot read the program's data folder " + source + ": " + ec.message();
    return {};
}

// An empty list of names gives false, so a folder never counts as a whole diskette just because
// nothing was asked of it.
bool holds_data_files(const std::string& folder, const std::vector<std::string>& names) {
    if (folder.empty() || names.empty()) return false;
    for (const auto& name : names) {
        if (!file_exists(text_of(to_path(folder) / to_path(name)))) return false;
    }
    return true;
}

std::string user_drive_a_folder() {
    const std::string data = user_data_folder();
    if (data.empty()) return {};
    return text_of((to_path(data) / "A").lexically_normal());
}

// The caller must look at the error first: when it is set, the drives may be only partly filled
// in. An empty data folder in the result means that the running folder supplies its own data
// files.
DriveSetup choose_drives(const DriveRequest& r) {
    DriveSetup s;
    const auto never_written = [&](const std::string& folder, const char* how) {
        s.error = std::string(how) + " '" + folder +
                  "' is the program's installed data folder, which is never written; "
                  "make a program diskette of your own with --new-diskette DIR";
    };
    if (r.installed.empty()) {
        // A program run from its build folder: the current folder, or --drive-a.
        s.drive_a = r.hard_disk && r.drive_a.empty() ? std::string()
                    : r.drive_a.empty()              ? r.current_folder
                                                     : r.drive_a;
        s.drive_c = r.hard_disk ? r.current_folder : std::string();
        return s;
    }
    // Drive B: is only checked here; its folder is not copied into the result.
    if (same_folder(r.drive_b, r.installed)) {
        never_written(r.drive_b, "--drive-b:");
        return s;
    }
    // The folder the program runs from reads its own data files only when it is a
    // whole program diskette, and never when it is the user's own drive A: folder.
    const auto data_for = [&](const std::string& folder) {
        return holds_data_files(folder, r.startup_files) && !same_folder(folder, r.user_folder)
                   ? std::string()
                   : r.installed;
    };
    if (!r.drive_a.empty()) {
        if (same_folder(r.drive_a, r.installed)) {
            never_written(r.drive_a, "--drive-a:");
            return s;
        }
        s.drive_a = r.drive_a;
    }
    if (r.hard_disk) {
        if (same_folder(r.current_folder, r.installed)) {
            never_written(r.current_folder, "--hard-disk: the current folder");
            return s;
        }
        s.drive_c = r.current_folder;
        // With a hard disk the data files go by drive C:'s folder, even when a folder for drive A:
        // was given too.
        s.data_folder = data_for(r.current_folder);
        return s;
    }
    if (s.drive_a.empty()) {
        // An empty answer from data_for means a whole program diskette. When the current folder is
        // the user's own drive A: folder, the answer is the installed folder, so the choice falls
        // through to the last branch and the user_folder flag is still set.
        if (!same_folder(r.current_folder, r.installed) && data_for(r.current_folder).empty()) {
            s.drive_a = r.current_folder;
        } else if (r.user_folder.empty()) {
            s.error =
                "neither HOME nor XDG_DATA_HOME is set, so there is no folder of your own "
                "for drive A:; set HOME, or give a folder with --drive-a DIR";
            return s;
        } else {
            s.drive_a = r.user_folder;
            s.user_folder = true;
        }
    }
    s.data_folder = data_for(s.drive_a);
    return s;
}

// Sets made to true only when this call created the folder. Missing parents get ordinary rights;
// just the last level goes through make_one_private_folder.
std::string make_user_folder(const std::string& folder, bool& made) {
    made = false;
    std::error_code ec;
    const fs::path path = to_path(folder);
    if (fs::is_directory(path, ec)) return {};
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot make the folder '" + text_of(path.parent_path()) + "': " + ec.message();
    const std::string why = make_one_private_folder(folder);
    if (!why.empty()) return "cannot make the folder '" + folder + "': " + why;
    made = true;
    return {};
}
