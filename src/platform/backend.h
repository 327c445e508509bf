// SPDX-License-Identifier: MIT
// The seam between the program and what shows its screen and reads its keys: the
// terminal backend (ncursesw) and the headless backend (key scripts) implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/keycodes.h"
#include "platform/screen.h"

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows the screen model (only what changed since the last call) and its cursor.
    virtual void present(const Screen& s) = 0;
    // Waits for the next key; nothing when no key will ever come (script used up,
    // terminal gone).
    virtual std::optional<KeyCode> read_key() = 0;
    // Throws away keys typed ahead that the program has not read yet.
    virtual void discard_typeahead() {}
    virtual void bell() = 0;
    // True when attributes must be shown as monochrome (no colours, or NO_COLOR).
    virtual bool monochrome() const { return false; }
    // Rows the display reports (the program keeps 25, 43, 50 or 60).
    virtual int display_rows() const { return 25; }
    // True while the backend owns the terminal: console text is then held back
    // until the screen ends.
    virtual bool owns_terminal() const { return false; }
    // Shows the screen one last time as the program ends. A terminal that was
    // never taken over is left untouched (a run that ends during start-up).
    virtual void present_last(const Screen& s) { present(s); }
    // Ends the screen: restores the terminal, writes the final screen file.
    virtual void shutdown() {}
    // A save wrote these files, together, into the folder (the browser page offers
    // them as downloads).
    virtual void files_saved(std::string_view folder, std::span<const std::string_view> names) {
        (void)folder;
        (void)names;
    }
    // Whether the backend prints a report itself (the browser page's print view), and
    // the printing: true only when the report was printed.
    virtual bool prints() const { return false; }
    virtual bool print(std::string_view report) {
        (void)report;
        return false;
    }
};

// The backend of the run (a headless one with no keys until one is installed).
void install_backend(std::unique_ptr<Backend> b);
Backend& backend();

// Presents the screen and reads a key. When input has ended for good, the
// input-end handler runs (by default: a message on standard error and the end of
// the program with status 3).
KeyCode platform_read_key();
void platform_discard_typeahead();
void platform_bell();
// Shows the screen as it stands, before a wait that reads no key (a print job).
void platform_present();
// How many times the bell has rung in this run (so that a caller can tell whether
// something it ran rang it).
std::uint32_t platform_bell_count();
bool platform_monochrome();

// Ends the program: shuts the backend down, writes held-back console text, exits.
[[noreturn]] void platform_exit(int status);

// Runs each time the program is about to wait for a key, before the screen is
// shown (the recovery copy of the answers is brought up to date there). Null: none.
void set_key_wait_hook(void (*hook)());

// What happens when no key will ever come. Tests install one that throws.
void set_input_end_handler(std::function<void()> handler);

// Whether ending the program now would lose answers: the program installs its own
// test; without one it would. The terminal's size notice, from which the student
// can leave, asks "Leave without saving?" first when it would.
void set_leaving_loses_answers(std::function<bool()> check);
bool leaving_loses_answers();

// Whether answers have been given since the last save, recovery copy or not (the
// browser page asks before it is closed while they have). The program installs its
// own test; without one there are none.
void set_answers_unsaved(std::function<bool()> check);
bool answers_unsaved();

// Console output (the DOS console): before and after the screen it goes to
// standard output at once; while a terminal backend owns the terminal it is held
// back and written when the screen ends.
void console_write(std::string_view text);
