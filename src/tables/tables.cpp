// SPDX-License-Identifier: MIT
// The program's code tables and the list of files start-up loads into them.
#include "tables/tables.h"

#include <array>

// Defines the tables as globals that start with empty slots, and pairs 23 of them with the files
// that fill them. One slot is kept for the end of the table, so county_table(59) has room for 58
// rows. The list handed out by startup_table_files is also the one reset_tables walks, so a table
// added to it is cleared on a fresh run as well.
CodeTable incomed_table(8);
CodeTable incomei_table(9);
CodeTable parents_table(8);
CodeTable campus_table(22);
CodeTable ethnic_table(27);
CodeTable term_sem_table(3);
CodeTable term_qua_table(5);
CodeTable term_414_table(4);
CodeTable trm_sem_table(3);
CodeTable trm_qua_table(5);
CodeTable trm_414_table(4);
CodeTable citizen_table(8);
CodeTable cred_table(8);
CodeTable stulevel_table(7);
CodeTable county_table(59);
CodeTable city_table(690);
CodeTable state_table(62);
CodeTable country_table(202);
CodeTable cred_cd_table(26);
CodeTable eop_ovk_table(20);
CodeTable eop_cc_table(108);
CodeTable cc_table(576);
CodeTable sdegree_table(6);
CodeTable majors_table(273);
CodeTable altcamp_table(21);

namespace {

// The count must match the entries: with fewer, the array still compiles and ends in a null table
// pointer, which reset_tables would dereference.
const std::array<TableFile, 23> startup_files{{
    {"INCOMED.TXT", &incomed_table},   {"INCOMEI.TXT", &incomei_table},
    {"PARENTS.TXT", &parents_table},   {"CAMPUS.TXT", &campus_table},
    {"ETHNIC.TXT", &ethnic_table},     {"TERM_SEM.TXT", &term_sem_table},
    {"TERM_QUA.TXT", &term_qua_table}, {"TERM_414.TXT", &term_414_table},
    {"TRM_SEM.TXT", &trm_sem_table},   {"TRM_QUA.TXT", &trm_qua_table},
    {"TRM_414.TXT", &trm_414_table},   {"CITIZEN.TXT", &citizen_table},
    {"CRED.TXT", &cred_table},         {"STULEVEL.TXT", &stulevel_table},
    {"COUNTY.TXT", &county_table},     {"CITY.TXT", &city_table},
    {"STATE.TXT", &state_table},       {"COUNTRY.TXT", &country_table},
    {"CRED_CD.TXT", &cred_cd_table},   {"EOP_OVK.TXT", &eop_ovk_table},
    {"EOP_CC.TXT", &eop_cc_table},     {"CC.TXT", &cc_table},
    {"SDEGREE.TXT", &sdegree_table},
}};

}  // namespace

std::span<const TableFile> startup_table_files() {
    return startup_files;
}

void reset_tables() {
    for (const TableFile& t : startup_files) clear_code_table(*t.table, t.table->capacity);
    // These two are absent from startup_files, so the loop above does not reach them.
    clear_code_table(majors_table, majors_table.capacity);
    clear_code_table(altcamp_table, altcamp_table.capacity);
}
