// SPDX-License-Identifier: MIT
// The high-school directory: the schools of a home-state city, found by bisection
// over the city index "hsnames.inx" and read by record number from "hsnames.dat".
#pragma once

#include <cstddef>
#include <string_view>

#include "tables/code_table.h"

// The city text of the previous search (at most 49 characters; empty at start).
extern char last_hs_search[50];

// Fills results with the schools of the city (the hs_city answer), one row per
// school, the slot after the last emptied. A city typed as not listed
// (city_not_listed, the hs_city_not_listed answer) gets the single free-entry row
// "? NOT LISTED"; a city the index lacks gets no rows. The same city searched again
// keeps the previous results. Without a directory file a line on the console says
// so and the results stay as they were.
void find_high_school(CodeTable& results, const char* city, bool city_not_listed);

// The directory's record layout.
constexpr std::size_t hs_index_record = 30;  // city (20), first (4), last (4), line end
constexpr std::size_t hs_index_city = 20;
constexpr std::size_t hs_name_record = 32;  // name (30), line end
constexpr std::size_t hs_name_length = 30;

// Forgets the previous search (a fresh run).
void reset_hs_directory();
