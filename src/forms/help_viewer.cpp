// The help viewer bound to the help key. It shows nothing yet: the key is bound so
// that F1 is swallowed wherever the program waits, as the finished viewer does.
#include <string>

#include "forms/help.h"
#include "forms/keyboard.h"

namespace {
std::string help_file_name;
}

void help_init(char* file_name, KeyCode help_key, TextAttr, TextAttr, TextAttr, TextAttr,
               HelpOpened) {
    for (char* p = file_name; *p != 0; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    help_file_name = file_name;
    set_hot_key(help_key, help_viewer, 0);
}

void help_window(int, int, int, int, int, int) {}

void help_viewer() {}

void reset_help() {
    reset_help_categories();
    help_file_name.clear();
}
