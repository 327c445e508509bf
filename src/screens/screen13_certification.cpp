// SPDX-License-Identifier: MIT
// Screen 13, housing, financial aid and certification: its layout. The frame ends
// the application on PgDn without the completeness test.
#include "screens/screen13_certification.h"

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/palette.h"
#include "forms/windows.h"
#include "screens/frame.h"
#include "screens/screen_fields.h"
#include "screens/validators.h"
#include "storage/application_record.h"

namespace {

void draw_certification_screen() {
    const ScreenText labels[] = {
        {4, 19, "Are you interested in on campus housing?"},
        {6, 12, "Do you plan to or have you applied for financial aid?"},
        {10, 8, "The Lorvane State University requires you to provide complete and"},
        {12, 1, "accurate responses to items on this application of admission.  Further, the"},
        {14, 1, "official documents you submit in support of this application must be authentic,"},
        {16, 1, "unaltered records that pertain to you.  Enter your name in the space provided"},
        {18, 1, "as you would write an official signature to certify the accuracy and"},
        {20, 1, "completeness of the information you provided."},
    };
    print_texts(labels, palette::label);
    draw_hline(8, 0, 80, 0, palette::label);

    const ScreenField fields[] = {
        {4, 0, nullptr, 60, app.housing_interest, "<YNyn>", 'U', check_required, 1000,
         show_help_line},
        {6, 0, nullptr, 66, app.financial_aid, "<YNyn>", 'U', check_required, 1001, show_help_line},
        // The signature is written as a name, but capitals alone are accepted here.
        {20, 0, nullptr, 47, app.signature, "?????????????????????????", 'N', check_required, 1002,
         show_help_line},
    };
    define_fields(fields);
}

}  // namespace

void certification_screen() {
    run_screen(13, draw_certification_screen);
}
