// The installed program-diskette folder, found from the running program's own path.
#include "platform/install_paths.h"

#include <filesystem>
#include <system_error>

#ifndef VANTOLY_DATADIR
#define VANTOLY_DATADIR "share"
#endif
#ifndef VANTOLY_FULL_DATADIR
#define VANTOLY_FULL_DATADIR ""
#endif

std::string installed_diskette_folder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // PREFIX/bin/vantoly finds PREFIX/share/vantoly/diskette.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside =
            exe.parent_path().parent_path() / VANTOLY_DATADIR / "vantoly" / "diskette";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    fs::path configured = fs::path(VANTOLY_FULL_DATADIR) / "vantoly" / "diskette";
    if (std::string_view(VANTOLY_FULL_DATADIR).size() > 0 && fs::is_directory(configured, ec))
        return configured.string();
    return {};
}
