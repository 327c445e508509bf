// SPDX-License-Identifier: MIT
// The installed program-diskette folder, found from the running program's own path,
// and the user's copies of it.
#include "platform/install_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef VANTOLY_DATADIR
#define VANTOLY_DATADIR "share"
#endif

namespace fs = std::filesystem;

std::string installed_diskette_folder() {
    std::error_code ec;
    // PREFIX/bin/vantoly finds PREFIX/share/vantoly/diskette.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path folder = exe.parent_path().parent_path() / VANTOLY_DATADIR / "vantoly" / "diskette";
    if (!fs::is_regular_file(folder / "CAMPUS.TXT", ec)) return {};
    return folder.string();
}

std::string make_program_diskette(const std::string& folder) {
    const std::string source = installed_diskette_folder();
    if (source.empty()) return "no installed program diskette was found beside this program";
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return "'" + folder + "' is not a folder";
    if (fs::is_directory(folder, ec) && !fs::is_empty(folder, ec))
        return "'" + folder + "' is not empty; give a new or empty folder";
    fs::create_directories(folder, ec);
    if (ec) return "cannot make the folder '" + folder + "': " + ec.message();
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        if (!entry.is_regular_file()) continue;
        fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename(), ec);
        if (ec) return "cannot copy " + entry.path().filename().string() + ": " + ec.message();
    }
    if (ec) return "cannot read the installed program diskette: " + ec.message();
    return {};
}

namespace {

// Whether the folder holds any of the files of the installed diskette.
bool holds_diskette_files(const fs::path& folder, const fs::path& installed) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(installed, ec))
        if (fs::exists(folder / entry.path().filename(), ec)) return true;
    return false;
}

fs::path user_data_home() {
    // XDG_DATA_HOME counts only when it is an absolute path.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "share";
    return {};
}

}  // namespace

std::string default_drive_a_folder(const std::string& current_folder, bool& made,
                                   std::string& error) {
    made = false;
    const std::string installed = installed_diskette_folder();
    if (installed.empty() || holds_diskette_files(current_folder, installed)) return {};
    const fs::path data_home = user_data_home();
    if (data_home.empty()) return {};
    const fs::path folder = data_home / "vantoly" / "A";
    std::error_code ec;
    if (fs::is_regular_file(folder / "CAMPUS.TXT", ec)) return folder.string();
    error = make_program_diskette(folder.string());
    if (!error.empty()) return {};
    made = true;
    return folder.string();
}
