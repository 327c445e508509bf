// SPDX-License-Identifier: MIT
// The run's screen model and backend, and the console.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/printer.h"

namespace {

// Holds the run's one screen model and one backend, and routes key reads, bells, console text and
// the exit through them. Drawing touches only the model; the backend is handed it when a key is
// awaited, a bell rings, platform_present() is called or the run ends. A backend that shows
// nothing and has no keys stands in until install_backend() brings another, and again when that is
// given null.
class NoInputBackend final : public Backend {
  public:
    void present(const Screen&) override {}
    std::optional<KeyCode> read_key() override { return std::nullopt; }
    void bell() override {}
};

Screen the_screen;
std::unique_ptr<Backend> the_backend = std::make_unique<NoInputBackend>();
std::function<void()> input_end_handler;
std::function<bool()> loses_answers_check;
std::function<bool()> unsaved_check;
void (*key_wait_hook)() = nullptr;
// Text written while the backend owns the terminal; it goes out at exit or ahead of the next
// direct write.
std::string held_console;

void flush_console() {
    if (!held_console.empty()) {
        std::fwrite(held_console.data(), 1, held_console.size(), stdout);
        held_console.clear();
    }
    std::fflush(stdout);
}

}  // namespace

Screen& screen() {
    return the_screen;
}

void install_backend(std::unique_ptr<Backend> b) {
    the_backend = b ? std::move(b) : std::make_unique<NoInputBackend>();
    // A new backend has been shown nothing yet.
    the_screen.mark_all_changed();
}

namespace {

void present_screen() {
    the_backend->present(the_screen);
    the_screen.clear_changes();
}

}  // namespace

Backend& backend() {
    return *the_backend;
}

KeyCode platform_read_key() {
    for (;;) {
        // The hook runs before the screen is presented, so what it draws is seen during this wait.
        if (key_wait_hook != nullptr) key_wait_hook();
        present_screen();
        if (auto k = the_backend->read_key()) return *k;
        if (input_end_handler) {
            // If the handler returns, the loop reads again: it must make keys available or end the
            // program, or this never finishes.
            input_end_handler();
        } else {
            std::fputs("vantoly: no more keys to read: the key script ended\n", stderr);
            platform_exit(3);
        }
    }
}

void platform_discard_typeahead() {
    the_backend->discard_typeahead();
}

void platform_present() {
    present_screen();
}

namespace {
std::uint32_t bells_rung = 0;
}  // namespace

void platform_bell() {
    ++bells_rung;
    present_screen();
    the_backend->bell();
}

std::uint32_t platform_bell_count() {
    return bells_rung;
}

bool platform_monochrome() {
    return the_backend->monochrome();
}

void platform_exit(int status) {
    the_backend->present_last(the_screen);
    the_screen.clear_changes();
    // The terminal is given back before the held text is written, so that text follows the last
    // picture.
    the_backend->shutdown();
    flush_console();
    // What the printer said while the screen was up reaches the console now.
    for (const std::string& note : take_printer_console_notes())
        std::fprintf(stderr, "vantoly: %s\n", note.c_str());
    std::fflush(stderr);
    std::exit(status);
}

void set_key_wait_hook(void (*hook)()) {
    key_wait_hook = hook;
}

void set_input_end_handler(std::function<void()> handler) {
    input_end_handler = std::move(handler);
}

void set_leaving_loses_answers(std::function<bool()> check) {
    loses_answers_check = std::move(check);
}

bool leaving_loses_answers() {
    // With no check set the answer is true, the cautious one; answers_unsaved() gives false
    // instead.
    return !loses_answers_check || loses_answers_check();
}

void set_answers_unsaved(std::function<bool()> check) {
    unsaved_check = std::move(check);
}

bool answers_unsaved() {
    return unsaved_check && unsaved_check();
}

void console_write(std::string_view text) {
    if (the_backend->owns_terminal()) {
        held_console.append(text);
        return;
    }
    flush_console();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
