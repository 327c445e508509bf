// SPDX-License-Identifier: MIT
// The program's code tables, held for the whole run: one per table file, each with
// the number of slots its file needs (a table holds one row fewer than its slots).
#pragma once

#include <cstddef>
#include <span>

#include "tables/code_table.h"

extern CodeTable incomed_table;   // "INCOMED.TXT": income of a dependent student
extern CodeTable incomei_table;   // "INCOMEI.TXT": income of an independent student
extern CodeTable parents_table;   // "PARENTS.TXT": education of the parents
extern CodeTable campus_table;    // "CAMPUS.TXT"
extern CodeTable ethnic_table;    // "ETHNIC.TXT"
extern CodeTable term_sem_table;  // "TERM_SEM.TXT": terms of entry, semester campuses
extern CodeTable term_qua_table;  // "TERM_QUA.TXT": terms of entry, quarter campuses
extern CodeTable term_414_table;  // "TERM_414.TXT": terms of entry, the third term system
extern CodeTable trm_sem_table;   // "TRM_SEM.TXT": earlier terms, semester campuses
extern CodeTable trm_qua_table;   // "TRM_QUA.TXT": earlier terms, quarter campuses
extern CodeTable trm_414_table;   // "TRM_414.TXT": earlier terms, the third term system
extern CodeTable citizen_table;   // "CITIZEN.TXT"
extern CodeTable cred_table;      // "CRED.TXT": interest in a credential program
extern CodeTable stulevel_table;  // "STULEVEL.TXT": student levels
extern CodeTable county_table;    // "COUNTY.TXT"
extern CodeTable city_table;      // "CITY.TXT": cities of the high schools
extern CodeTable state_table;     // "STATE.TXT"
extern CodeTable country_table;   // "COUNTRY.TXT"
extern CodeTable cred_cd_table;   // "CRED_CD.TXT": credentials
extern CodeTable eop_ovk_table;   // "EOP_OVK.TXT": campuses of an earlier EOP
extern CodeTable eop_cc_table;    // "EOP_CC.TXT": colleges of an earlier EOP
extern CodeTable cc_table;        // "CC.TXT": colleges
extern CodeTable sdegree_table;   // "SDEGREE.TXT": degrees
// Loaded while the program runs rather than at start-up:
extern CodeTable majors_table;   // the campus's majors file ("%s.TXT" of its code)
extern CodeTable altcamp_table;  // "ALTCAMP.TXT": every campus but the one applied to

// A table file and the table it fills.
struct TableFile {
    const char* file_name;
    CodeTable* table;  // its capacity is the number of slots the file needs
};

// The tables start-up loads, in the order it loads them.
std::span<const TableFile> startup_table_files();

// Empties every table, those loaded while the program runs too (a fresh run).
void reset_tables();
