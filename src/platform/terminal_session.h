// SPDX-License-Identifier: MIT
// The terminal session: takes the terminal over through the library (modes,
// colours, keys), gives it back on every way out (the end, an ending signal, a
// stop as a shell's job), and reads what the terminal sends. Whenever the library
// itself writes to the terminal, the session hands the terminal over from the
// cell writer and back (the writer's suspend and resume).
#pragma once

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/cell_writer.h"
#include "platform/key_decoder.h"
#include "platform/keycodes.h"
#include "platform/screen.h"

class TerminalSession {
  public:
    // Decides the colour mode from the terminal's description, touching nothing.
    explicit TerminalSession(bool monochrome);
    ~TerminalSession() { shutdown(); }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    ColourMode mode() const { return mode_; }
    bool up() const { return state_ == State::up; }
    bool finished() const { return state_ == State::finished; }

    // Takes the terminal over and chooses the cell writer for the run; ends the
    // program with a message when the terminal cannot show the screen.
    void start();
    CellWriter& writer() { return *writer_; }
    // Gives the terminal back as it was (once; later calls do nothing).
    void shutdown();
    [[noreturn]] void end_by_signal(int sig);

    int rows() const;
    int columns() const;

    // The library draws these lines centred on a cleared terminal.
    void draw_lines(const std::vector<std::string>& lines);
    // The cursor's visibility and shape (hidden, or shown as the shape says).
    void set_cursor(CursorShape shape);
    // The terminal's cursor state is not known (after a stop, say).
    void forget_cursor() { visibility_ = -1; }
    void bell();
    void discard_typeahead();

    // Stops the program as a shell's job (Ctrl-Z); the screen is to be drawn
    // again afterwards. Where no shell can resume it, the stop does not happen.
    void stop_as_job();
    // Continued after a stop that was not the program's own.
    void continued();

    // Reads everything that has arrived, without waiting for more, and decodes
    // it. The library may redraw on its own after a resize.
    void read_burst(std::vector<DecodedKey>& decoded);
    // The last burst was read to its end: what was typed since is still to come.
    bool drained() const { return drained_; }
    void undrain() { drained_ = false; }
    // Waits until input arrives or a signal comes. False when the terminal is gone.
    bool wait_for_input();
    // Whether the last wait ended because the terminal was readable.
    bool woke_readable() const { return woke_readable_; }

  private:
    enum class State { not_started, up, finished };

    [[noreturn]] void fail_to_start(const std::string& why);
    void reset_cursor_shape();
    LookRules look_rules() const;

    bool forced_monochrome_;
    ColourMode mode_ = ColourMode::monochrome;
    bool utf8_ = true;
    State state_ = State::not_started;
    std::unique_ptr<CellWriter> writer_;
    KeyDecoder decoder_;
    // The events of a burst, kept from key to key so that reading allocates nothing.
    std::vector<InputEvent> burst_;
    sigset_t wake_signals_;
    bool woke_readable_ = false;
    bool drained_ = false;                  // the library holds nothing of the last burst
    int visibility_ = -1;                   // the cursor visibility last set (-1: not known)
    const char* shape_sequence_ = nullptr;  // sets the cursor shape (DECSCUSR), if known
    const char* shape_reset_ = nullptr;     // gives the terminal's own shape back
};
