// SPDX-License-Identifier: MIT
// Screen 3: the evidence of residence in the home state: driver's licence, voter
// registration, the armed forces, motor vehicles and income tax returns.
#pragma once

#include "forms/field_engine.h"

// Set until the residency notes ("NONRES.TXT") have been shown in this run.
extern bool nonres_pending;

// Puts nonres_pending back to its start value.
void reset_evidence_screen();

// The screen procedure: runs screen 3 until it is left; last_key tells how.
void evidence_screen();

// Before-entry hook of the licence question: the residency notes the first time,
// then the field's hint.
void license_hook();
// The licence number: required when the student has a licence.
int check_license_number(const FieldDef& field, char* text);
