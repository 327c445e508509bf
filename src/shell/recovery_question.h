// SPDX-License-Identifier: MIT
// The recovery copy as the student meets it: at start-up, answers an earlier session
// did not save are offered back, and a damaged copy is set aside; from then on the
// copy follows every accepted answer until the program ends normally.
#pragma once

// Run after the start-up steps and before the instructions.
void offer_recovery();

// The program ends normally (after a save, or with nothing left to save): the copy
// is no longer needed.
void end_recovery();
