// Screen 13, housing, financial aid and certification: its layout. The frame ends
// the application on PgDn without the completeness test.
#include "screens/screen13_certification.h"

#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/windows.h"
#include "screens/frame.h"
#include "screens/validators.h"
#include "storage/application_record.h"

namespace {

constexpr TextAttr label_attr = 31;

struct Label {
    int row;
    int col;
    const char* text;
};

void draw_certification_screen() {
    const Label labels[] = {
        {4, 19, "Are you interested in on campus housing?"},
        {6, 12, "Do you plan to or have you applied for financial aid?"},
        {10, 8, "The Lorvane State University requires you to provide complete and"},
        {12, 1, "accurate responses to items on this application of admission.  Further, the"},
        {14, 1, "official documents you submit in support of this application must be authentic,"},
        {16, 1, "unaltered records that pertain to you.  Enter your name in the space provided"},
        {18, 1, "as you would write an official signature to certify the accuracy and"},
        {20, 1, "completeness of the information you provided."},
    };
    for (const Label& l : labels) print_at(l.row, l.col, label_attr, l.text);
    draw_hline(8, 0, 80, 0, label_attr);

    form_field(4, 60, app.housing_interest, "<YNyn>", 'U', 1, check_required, 1000);
    field_hooks(show_help_line, nullptr);
    form_field(6, 66, app.financial_aid, "<YNyn>", 'U', 1, check_required, 1001);
    field_hooks(show_help_line, nullptr);
    // The signature is written as a name, but capitals alone are accepted here.
    form_field(20, 47, app.signature, "?????????????????????????", 'N', 1, check_required, 1002);
    field_hooks(show_help_line, nullptr);
}

}  // namespace

void certification_screen() {
    run_screen(13, draw_certification_screen);
}
