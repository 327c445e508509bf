// Start-up (placeholder: prints the banner and ends).
#include "shell/startup.h"

#include "platform/backend.h"

void run_program() {
    console_write("OVK Electronic Application\n");
    console_write("Version: 2.00\n");
    platform_exit(0);
}
