// SPDX-License-Identifier: MIT
// A fresh run in one call: every module's run-wide values back to their start values.
#pragma once

// Puts the run-wide values of every layer back where a run starts: no window, form,
// pending key or hot key; the help and hint state; no printer job; the drives' kinds
// and no write fault; empty code tables and no high-school search; an empty answer
// record with no recovery copy and no storage services; and the start values of the
// screens, the fee waiver, the campus screen, the save and the screen sequence.
// The backend and the drive folders stay as they are: they are the machine, not the run.
void reset_program_state();
