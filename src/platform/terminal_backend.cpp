// SPDX-License-Identifier: MIT
// The terminal backend: the screen model shown through the terminal session's
// cell writer (only the cells that changed), keys read through the session, and
// the size notice on a terminal too small for the screen.
#include "platform/terminal_backend.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/changed_spans.h"
#include "platform/row_fold.h"
#include "platform/size_notice.h"
#include "platform/terminal_session.h"
#include "platform/terminal_signals.h"

namespace {

class TerminalBackend final : public Backend {
  public:
    explicit TerminalBackend(bool monochrome) : session_(monochrome) { decoded_.reserve(64); }
    ~TerminalBackend() override { shutdown(); }
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& s) override;
    void present_last(const Screen& s) override {
        if (session_.up()) present(s);
    }
    std::optional<KeyCode> read_key() override;
    void discard_typeahead() override {
        pending_.clear();
        session_.discard_typeahead();
    }
    void bell() override { session_.bell(); }
    bool monochrome() const override { return session_.mode() == ColourMode::monochrome; }
    int display_rows() const override { return 25; }
    bool owns_terminal() const override { return session_.up(); }
    void shutdown() override { session_.shutdown(); }

  private:
    void render();
    // A terminal one row short shows the screen with a row folded away (fold_).
    bool too_small() const {
        const int lines = session_.rows();
        return (lines < shown_.rows && !folds_a_row(shown_.rows, lines)) ||
               session_.columns() < screen_cols;
    }
    void draw_notice();
    // The cursor where the screen has it, shown as it says (hidden where the
    // terminal does not show its place).
    void finish_update();
    void act_on(const std::vector<DecodedKey>& decoded);
    void on_notice_key(KeyCode key);

    TerminalSession session_;
    // The keys a burst decodes to, kept from key to key so that reading a key
    // allocates nothing.
    std::vector<DecodedKey> decoded_;
    std::deque<KeyCode> pending_;
    int idle_wakeups_ = 0;

    // The screen as the program last presented it, which the terminal shows
    // unless a redraw is due or the notice is up.
    Screen shown_;
    ChangedSpans spans_;      // the spans of the update being written
    RowFold fold_;            // the row left out on a terminal one row short
    bool redraw_all_ = true;  // the terminal's contents are not known cell by cell
    bool notice_up_ = false;
    bool notice_asking_ = false;  // the notice asks whether to leave without saving
};

void TerminalBackend::present(const Screen& s) {
    if (session_.finished()) return;
    if (!session_.up()) {
        session_.start();
        redraw_all_ = true;
    }
    if (s.rows != shown_.rows) {
        shown_ = s;
        shown_.rows = std::clamp(shown_.rows, 1, max_screen_rows);
        redraw_all_ = true;
    }
    // Another row to fold moves the rows between the two: everything is drawn again.
    const RowFold fold = choose_row_fold(s, session_.rows());
    if (!(fold == fold_)) {
        fold_ = fold;
        redraw_all_ = true;
    }
    if (redraw_all_ || notice_up_ || too_small()) {
        s.copy_changes_to(shown_);
        render();
        return;
    }
    // Only the rows the program wrote since the last update are looked at.
    find_changed_spans(s, shown_, spans_);
    session_.writer().draw_changes(s, shown_, spans_, fold_);
    shown_.cursor_row = s.cursor_row;
    shown_.cursor_col = s.cursor_col;
    shown_.cursor_shape = s.cursor_shape;
    finish_update();
}

// Draws the whole screen again (the first time, after a resize, a stop, the notice).
void TerminalBackend::render() {
    fold_ = choose_row_fold(shown_, session_.rows());  // the terminal may have been resized
    if (too_small()) {
        draw_notice();
        return;
    }
    notice_asking_ = false;
    session_.writer().draw_all(shown_, fold_);
    notice_up_ = false;
    redraw_all_ = false;
    finish_update();
}

void TerminalBackend::finish_update() {
    const bool cursor_shown = shown_.contains(shown_.cursor_row, shown_.cursor_col) &&
                              fold_.terminal_row(shown_.cursor_row) >= 0;
    session_.writer().finish(cursor_shown ? fold_.terminal_row(shown_.cursor_row) : -1,
                             shown_.cursor_col);
    session_.set_cursor(cursor_shown ? shown_.cursor_shape : CursorShape::hidden);
}

void TerminalBackend::draw_notice() {
    if (!notice_up_ || redraw_all_) {
        // A 25-row screen is shown on 24 rows too, with a row folded away.
        const int need_rows =
            folds_a_row(shown_.rows, shown_.rows - 1) ? shown_.rows - 1 : shown_.rows;
        session_.draw_lines(size_notice_lines(session_.columns(), session_.rows(), screen_cols,
                                              need_rows, notice_asking_));
        notice_up_ = true;
        redraw_all_ = false;
    }
    session_.set_cursor(CursorShape::hidden);
}

void TerminalBackend::act_on(const std::vector<DecodedKey>& decoded) {
    for (const auto& d : decoded) {
        switch (d.action) {
            case KeyAction::key:
                // Keys typed while the notice hides the screen would act unseen;
                // only the notice's own keys act there.
                if (!notice_up_)
                    pending_.push_back(d.code);
                else
                    on_notice_key(d.code);
                break;
            case KeyAction::resize:
                redraw_all_ = true;
                render();
                session_.undrain();
                break;
            case KeyAction::suspend:
                // Ctrl-Z: the program has no use for it as a key, so it does what
                // it does in a shell.
                session_.stop_as_job();
                redraw_all_ = true;
                render();
                break;
            case KeyAction::refused:
                if (!notice_up_) platform_bell();
                break;
        }
    }
}

// q or Ctrl-C at the size notice ends the program, after asking when that would
// lose answers.
void TerminalBackend::on_notice_key(KeyCode key) {
    switch (size_notice_key(key, notice_asking_, leaving_loses_answers())) {
        case NoticeAction::none:
            break;
        case NoticeAction::redraw:
            redraw_all_ = true;
            render();
            break;
        case NoticeAction::leave:
            shutdown();
            platform_exit(0);
    }
}

std::optional<KeyCode> TerminalBackend::read_key() {
    if (!session_.up()) return std::nullopt;
    for (;;) {
        if (!pending_.empty()) {
            const KeyCode k = pending_.front();
            pending_.pop_front();
            return k;
        }
        if (const int sig = pending_ending_signal(); sig != 0) session_.end_by_signal(sig);
        // A stop sent from outside (kill -TSTP) is taken as Ctrl-Z is.
        if (take_pending_stop()) {
            session_.stop_as_job();
            redraw_all_ = true;
            render();
        }
        // Continued after a stop that was not the program's own (SIGSTOP): the
        // shell may have written over the screen meanwhile.
        if (take_pending_continue()) {
            session_.continued();
            redraw_all_ = true;
            render();
        }
        // When the last burst was read to its end, everything typed since is
        // still to come through the terminal: it is waited for at once.
        if (!session_.drained()) {
            session_.read_burst(decoded_);
            if (!decoded_.empty()) {
                idle_wakeups_ = 0;
                act_on(decoded_);
                continue;
            }
        }
        session_.undrain();
        // Woken for input that gives nothing, again and again: the terminal has
        // hung up (a closed window whose hangup signal did not reach us).
        // Only real end-of-input counts: a wake-up by a signal that brings no key is
        // not one.
        if (!session_.wait_for_input()) session_.end_by_signal(SIGHUP);
        if (session_.woke_readable() && ++idle_wakeups_ > 1000) session_.end_by_signal(SIGHUP);
    }
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(bool monochrome) {
    return std::make_unique<TerminalBackend>(monochrome);
}
