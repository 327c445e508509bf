// SPDX-License-Identifier: MIT
// Screen 13: on-campus housing, financial aid and the signature under the
// certification; PgDn here ends the application.
#pragma once

// The screen procedure: runs screen 13 until it is left; last_key tells how. Left
// forward, its window stays open for the save that follows.
void certification_screen();
