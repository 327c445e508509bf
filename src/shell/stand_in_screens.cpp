// Stand-ins for the screens still to be built: each says plainly which screen it
// stands for, so that the sequence can be walked through before the screens exist.
#include <array>
#include <cstdio>
#include <string_view>

#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/keycodes.h"
#include "shell/run_state.h"
#include "shell/sequence.h"

namespace {

constexpr std::array<std::string_view, screen_count> screen_subjects{
    "Campus of application, alternate campus, term of entry and major",
    "Personal information",
    "Residence and major",
    "Residency evidence",
    "Previous applications and the Educational Opportunity Program",
    "Income and family",
    "High school, admission tests and English courses",
    "College preparatory courses: mathematics and U.S. history",
    "College preparatory courses: laboratory science and foreign language",
    "College preparatory courses: visual and performing arts and electives",
    "General education courses",
    "Colleges attended",
    "Current and planned college courses",
    "Housing, financial aid and certification",
};

constexpr TextAttr screen_attr = 27;
constexpr TextAttr title_attr = 31;

}  // namespace

void stand_in_screen(int n) {
    if (n < 0 || n >= screen_count) n = 0;
    open_window(0, 0, 25, 79, border_none, screen_attr, screen_attr);
    char title[40];
    std::snprintf(title, sizeof title, " STAND-IN FOR SCREEN %d ", n);
    draw_hline(2, 0, 80, border_double, title_attr);
    print_centered(2, title_attr, title);
    print_centered(5, screen_attr, screen_subjects[n]);
    print_centered(8, screen_attr, "This screen is not built yet; this page stands in for it.");
    print_centered(10, screen_attr, "Press PgUp for the previous screen,");
    print_centered(11, screen_attr, "any other key for the next one.");
    draw_hline(23, 0, 80, border_double, title_attr);
    last_key = get_key();
    // The last screen, left forward, stays open under the save that follows.
    if (n != screen_count - 1 || last_key == key::pgup) close_window();
}
