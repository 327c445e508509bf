// SPDX-License-Identifier: MIT
// The help categories the program uses: every one needs a text in the help file, and the
// fields whose before-hook shows a hint need a line in the hint file. The program's own
// tests may include this header to check the same lists.
#pragma once

#include <vector>

namespace datatools {

namespace detail {
inline void add_range(std::vector<int>& out, int first, int last) {
    for (int c = first; c <= last; ++c) out.push_back(c);
}
}  // namespace detail

// 186 categories: fields after the grid remapping, then the dialogs and lists.
inline std::vector<int> help_categories() {
    std::vector<int> c;
    c.insert(c.end(), {1, 2, 4});
    detail::add_range(c, 10, 21);
    detail::add_range(c, 100, 115);
    detail::add_range(c, 200, 213);
    detail::add_range(c, 215, 246);
    detail::add_range(c, 300, 318);
    detail::add_range(c, 400, 422);
    detail::add_range(c, 500, 528);
    c.push_back(800);
    detail::add_range(c, 802, 809);
    c.push_back(900);
    detail::add_range(c, 902, 906);
    detail::add_range(c, 908, 911);
    detail::add_range(c, 1000, 1002);
    c.insert(c.end(), {78, 80, 81, 82, 83, 84, 86, 87, 89, 91, 92, 93, 94, 95, 96, 97});
    return c;
}

// 142 categories whose fields show a hint on the bottom row.
inline std::vector<int> hint_categories() {
    std::vector<int> c;
    c.insert(c.end(), {1, 2, 4});
    detail::add_range(c, 100, 114);
    detail::add_range(c, 200, 213);
    detail::add_range(c, 215, 245);
    detail::add_range(c, 300, 318);
    detail::add_range(c, 400, 405);
    c.insert(c.end(), {411, 415, 417});
    detail::add_range(c, 500, 528);
    c.push_back(800);
    detail::add_range(c, 802, 809);
    c.push_back(900);
    detail::add_range(c, 902, 906);
    detail::add_range(c, 908, 911);
    detail::add_range(c, 1000, 1002);
    return c;
}

// Where the hint table keeps a category: group c / 100, entry c % 100, 13 groups of 47.
inline constexpr int hint_groups = 13;
inline constexpr int hint_entries = 47;

}  // namespace datatools
