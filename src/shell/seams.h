// SPDX-License-Identifier: MIT
// Services start-up and the screen sequence call, from the modules that provide
// them. Every one of them now lives in its own module; this header gathers them for
// the callers that include it.
#pragma once

#include "feewaiver/fee_waiver.h"
#include "print/student_copy.h"
#include "shell/campus_screen.h"
#include "shell/dialogs.h"
#include "shell/main_menu.h"
#include "shell/save_application.h"
