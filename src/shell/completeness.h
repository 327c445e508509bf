// SPDX-License-Identifier: MIT
// Whether the required answers of a screen, and of the whole application, are
// filled in.
#pragma once

// True when screen n (0 to 13) has every answer it requires; any other n is
// complete. Cuts the trailing blanks of every buffer it looks at, in place.
bool screen_complete(int n);

// True when screens 0 to 13 are all complete (tested in that order, stopping at the
// first incomplete one).
bool application_complete();
