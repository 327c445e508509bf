// Parsing of the platform options.
#include "platform/options.h"

#include <cstring>

namespace {

struct ValueOption {
    const char* name;
    std::string Options::*target;
};

const ValueOption value_options[] = {
    {"--keys", &Options::keys_file},
    {"--screen", &Options::screen_file},
    {"--drive-a", &Options::drive_a},
    {"--drive-b", &Options::drive_b},
    {"--printer", &Options::printer},
    {"--drive-a-kind", &Options::drive_a_kind},
    {"--drive-b-kind", &Options::drive_b_kind},
};

struct FlagOption {
    const char* name;
    bool Options::*target;
};

const FlagOption flag_options[] = {
    {"--monochrome", &Options::monochrome},
    {"--hard-disk", &Options::hard_disk},
    {"--help", &Options::show_help},
    {"--version", &Options::show_version},
};

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool matched = false;
        for (const auto& v : value_options) {
            std::string name = v.name;
            if (a == name) {
                if (i + 1 >= args.size()) {
                    o.error = "option '" + name + "' needs a value";
                    return o;
                }
                o.*(v.target) = args[++i];
                matched = true;
            } else if (a.rfind(name + "=", 0) == 0) {
                o.*(v.target) = a.substr(name.size() + 1);
                matched = true;
            }
            if (matched) break;
        }
        if (matched) continue;
        for (const auto& f : flag_options) {
            if (a == f.name) {
                o.*(f.target) = true;
                matched = true;
                break;
            }
        }
        if (!matched) {
            o.error = "unknown option '" + a + "'";
            return o;
        }
    }
    if (!o.screen_file.empty() && o.keys_file.empty()) o.error = "--screen needs --keys";
    return o;
}

std::string usage_text() {
    return "Usage: vantoly [OPTION]...\n"
           "Fill in the OVK undergraduate admission application.\n"
           "\n"
           "  --drive-a DIR    folder that is drive A: (default: the current directory)\n"
           "  --drive-b DIR    folder that is drive B: (default: no drive B:)\n"
           "  --drive-a-kind KIND, --drive-b-kind KIND\n"
           "                   how the drive answers: 1.44m (default), 720k, changed,\n"
           "                   no-size, not-ready or status=XX\n"
           "  --hard-disk      run from drive C: (the current directory) instead of A:\n"
           "  --printer DEST   where the student copy goes\n"
           "  --keys FILE      run without a terminal, reading keys from a key script\n"
           "  --screen FILE    with --keys: write the final screen to FILE\n"
           "  --monochrome     with --keys: a display without colours\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n";
}
