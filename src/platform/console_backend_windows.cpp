// SPDX-License-Identifier: MIT
// The Windows console backend: the screen model written cell by cell with
// WriteConsoleOutputW (code page 437 glyphs as their Unicode characters, the PC
// attribute byte as the console's own), the cursor's place and shape, and keys read
// with ReadConsoleInputW and turned into PC key codes.
//
// The program draws on a screen buffer of its own, 80 columns by the screen's
// rows, so the console's own buffer, its scrollback and its window are never
// touched; the console's modes, code pages, title and active buffer are put back on
// every way out: the end of the program, Ctrl-Break, closing the window, logging
// off, shutting down, and a crash. Ctrl-C is a key, as on the PC.
#include "platform/console_backend.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <deque>

#include "platform/changed_spans.h"
#include "platform/console_keys.h"
#include "platform/cp437.h"
#include "platform/keycodes.h"
#include "platform/pending_signal.h"
#include "platform/wide_text.h"

namespace {

// The signal numbers whose ends the console's events stand for, so that the program
// ends with the status it has on POSIX hosts (128 + the number).
constexpr int interrupt_signal = 2;   // Ctrl-Break: as SIGINT
constexpr int hangup_signal = 1;      // the window closed: as SIGHUP
constexpr int terminate_signal = 15;  // logoff, shutdown: as SIGTERM

// Set by the control handler (another thread) to wake the key wait.
HANDLE wake_event = nullptr;
std::atomic<int> pending_ctrl_c{0};

// What the console was before the program took it over, for every way out.
struct SavedConsole {
    bool saved = false;
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;  // the buffer active before ours
    HANDLE ours = INVALID_HANDLE_VALUE;
    DWORD input_mode = 0;
    UINT input_cp = 0;
    UINT output_cp = 0;
    std::wstring title;
};
SavedConsole saved_console;
std::atomic<bool> console_taken{false};

void give_console_back() {
    if (!console_taken.exchange(false)) return;
    SavedConsole& s = saved_console;
    SetConsoleMode(s.input, s.input_mode);
    if (s.output != INVALID_HANDLE_VALUE) SetConsoleActiveScreenBuffer(s.output);
    if (s.input_cp != 0) SetConsoleCP(s.input_cp);
    if (s.output_cp != 0) SetConsoleOutputCP(s.output_cp);
    SetConsoleTitleW(s.title.c_str());
}

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            // Ctrl-C is a key the program reads, never an end it does not choose.
            pending_ctrl_c.store(1);
            break;
        case CTRL_BREAK_EVENT:
            note_ending_signal(interrupt_signal);
            break;
        case CTRL_CLOSE_EVENT:
            note_ending_signal(hangup_signal);
            break;
        default:  // CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
            note_ending_signal(terminate_signal);
            break;
    }
    if (wake_event != nullptr) SetEvent(wake_event);
    if (event == CTRL_C_EVENT) return TRUE;
    // The system ends the process as soon as this returns: the program's own thread
    // ends it first (the console given back, the status set), within the seconds
    // the system allows.
    Sleep(event == CTRL_BREAK_EVENT ? INFINITE : 4000);
    return TRUE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
    give_console_back();
    return EXCEPTION_CONTINUE_SEARCH;
}

WORD shown_attribute(TextAttr a, bool monochrome) {
    if (!monochrome) return a;
    // Without colours: the inverse cells stay inverse, bright stays bright.
    const bool inverse = (a & 0x70) != 0 && (a & 0x07) == 0;
    if (inverse) return 0x70;
    return static_cast<WORD>((a & 0x08) | 0x07);
}

class ConsoleBackend final : public Backend {
  public:
    explicit ConsoleBackend(bool monochrome) : monochrome_(monochrome) {}
    ~ConsoleBackend() override { shutdown(); }

    void present(const Screen& s) override;
    std::optional<KeyCode> read_key() override;
    void discard_typeahead() override;
    void bell() override { MessageBeep(0xFFFFFFFF); }
    bool monochrome() const override { return monochrome_; }
    bool owns_terminal() const override { return started_ && !finished_; }
    void present_last(const Screen& s) override {
        if (started_ && !finished_) present(s);
    }
    void shutdown() override;

  private:
    bool monochrome_;
    bool started_ = false;
    bool finished_ = false;
    bool redraw_all_ = true;
    Screen shown_;
    ChangedSpans spans_;
    std::deque<KeyCode> keys_;
    ConsoleKeyDecoder decoder_;

    void start();
    void set_size(int rows);
    void write_span(const Screen& s, int row, int first, int last);
    void place_cursor(const Screen& s);
    [[noreturn]] void end_by_signal(int sig);
    void take_events();
};

void ConsoleBackend::start() {
    started_ = true;
    SavedConsole& s = saved_console;
    s.input = GetStdHandle(STD_INPUT_HANDLE);
    s.output = GetStdHandle(STD_OUTPUT_HANDLE);
    GetConsoleMode(s.input, &s.input_mode);
    s.input_cp = GetConsoleCP();
    s.output_cp = GetConsoleOutputCP();
    std::wstring title(1024, L'\0');
    title.resize(GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
    s.title = title;
    s.ours = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
    wake_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    console_taken.store(true);
    SetUnhandledExceptionFilter(on_crash);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    // Ctrl-C as a key; the window's size changes reported; no mouse, no editing.
    SetConsoleMode(s.input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    SetConsoleTitleW(L"VANTOLY");
    if (s.ours != INVALID_HANDLE_VALUE) SetConsoleActiveScreenBuffer(s.ours);
    set_size(shown_.rows);
}

// An 80-column buffer of the screen's rows, its window the whole of it.
void ConsoleBackend::set_size(int rows) {
    HANDLE out = saved_console.ours;
    if (out == INVALID_HANDLE_VALUE) return;
    const SHORT bottom = static_cast<SHORT>(rows - 1);
    const SMALL_RECT tiny{0, 0, 0, 0};
    // The window must fit in the buffer at every step: shrink it, size the buffer,
    // then open the window to the whole buffer.
    SetConsoleWindowInfo(out, TRUE, &tiny);
    SetConsoleScreenBufferSize(out,
                               COORD{static_cast<SHORT>(screen_cols), static_cast<SHORT>(rows)});
    const SMALL_RECT whole{0, 0, static_cast<SHORT>(screen_cols - 1), bottom};
    SetConsoleWindowInfo(out, TRUE, &whole);
    redraw_all_ = true;
}

void ConsoleBackend::write_span(const Screen& s, int row, int first, int last) {
    std::array<CHAR_INFO, screen_cols> cells{};
    const int n = last - first + 1;
    for (int i = 0; i < n; ++i) {
        const Cell c = s.cells[row][first + i];
        cells[i].Char.UnicodeChar =
            c.ch == 0xFF ? L' ' : static_cast<wchar_t>(cp437_to_unicode(c.ch));
        cells[i].Attributes = shown_attribute(c.attr, monochrome_);
    }
    SMALL_RECT area{static_cast<SHORT>(first), static_cast<SHORT>(row), static_cast<SHORT>(last),
                    static_cast<SHORT>(row)};
    WriteConsoleOutputW(saved_console.ours, cells.data(), COORD{static_cast<SHORT>(n), 1},
                        COORD{0, 0}, &area);
}

void ConsoleBackend::place_cursor(const Screen& s) {
    HANDLE out = saved_console.ours;
    CONSOLE_CURSOR_INFO info{};
    // An underline in overtype, a block in insert, as the PC shows them.
    info.dwSize = s.cursor_shape == CursorShape::block ? 100 : 15;
    info.bVisible = s.cursor_shape != CursorShape::hidden && s.contains(s.cursor_row, s.cursor_col);
    SetConsoleCursorInfo(out, &info);
    if (info.bVisible)
        SetConsoleCursorPosition(
            out, COORD{static_cast<SHORT>(s.cursor_col), static_cast<SHORT>(s.cursor_row)});
}

void ConsoleBackend::present(const Screen& s) {
    if (finished_) return;
    if (!started_) {
        shown_.rows = s.rows;
        start();
    }
    if (s.rows != shown_.rows) {
        shown_.rows = s.rows;
        set_size(s.rows);
    }
    if (redraw_all_) {
        for (int r = 0; r < s.rows; ++r) write_span(s, r, 0, screen_cols - 1);
        shown_ = s;
        redraw_all_ = false;
    } else {
        find_changed_spans(s, shown_, spans_);
        for (int i = 0; i < spans_.count; ++i)
            write_span(s, spans_.spans[i].row, spans_.spans[i].first, spans_.spans[i].last);
        s.copy_changes_to(shown_);
    }
    place_cursor(s);
}

void ConsoleBackend::end_by_signal(int sig) {
    shutdown();
    platform_exit(128 + sig);
}

bool console_alive() {
    DWORD mode = 0;
    return GetConsoleMode(saved_console.input, &mode) != 0;
}

// Turns every waiting console event into keys (or a redraw).
void ConsoleBackend::take_events() {
    HANDLE in = saved_console.input;
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(in, &waiting) && waiting > 0) {
        std::array<INPUT_RECORD, 64> events{};
        DWORD n = 0;
        if (!ReadConsoleInputW(in, events.data(), static_cast<DWORD>(events.size()), &n) || n == 0)
            return;
        for (DWORD i = 0; i < n; ++i) {
            const INPUT_RECORD& e = events[i];
            if (e.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                // Someone changed the buffer's size: it is set back and drawn again
                // (the program's own sizing reports the size it set, which is left be).
                const COORD size = e.Event.WindowBufferSizeEvent.dwSize;
                if (size.X != screen_cols || size.Y != shown_.rows) set_size(shown_.rows);
                continue;
            }
            if (e.EventType != KEY_EVENT || !e.Event.KeyEvent.bKeyDown) continue;
            const KEY_EVENT_RECORD& k = e.Event.KeyEvent;
            const DWORD state = k.dwControlKeyState;
            ConsoleKey key;
            key.virtual_key = k.wVirtualKeyCode;
            key.unit = static_cast<char16_t>(k.uChar.UnicodeChar);
            key.ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
            key.alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
            key.shift = (state & SHIFT_PRESSED) != 0;
            for (WORD r = 0; r < std::max<WORD>(k.wRepeatCount, 1); ++r) {
                const ConsoleKeyResult got = decoder_.decode(key);
                // A character the PC cannot type is refused with the bell, as the
                // terminal refuses it.
                if (got.refused) bell();
                for (std::uint8_t at = 0; at < got.keys.count; ++at)
                    keys_.push_back(got.keys.keys[at]);
            }
        }
    }
}

std::optional<KeyCode> ConsoleBackend::read_key() {
    if (finished_) return std::nullopt;
    if (!started_) present(screen());
    for (;;) {
        if (const int sig = pending_ending_signal(); sig != 0) end_by_signal(sig);
        if (pending_ctrl_c.exchange(0) != 0) keys_.push_back(0x2E03);  // Ctrl-C
        if (redraw_all_) present(screen());
        if (!keys_.empty()) {
            const KeyCode k = keys_.front();
            keys_.pop_front();
            return k;
        }
        // The input handle is signalled when events wait, the wake event when the
        // control handler has noted something; the console is asked again at least
        // every tenth of a second, as not every console signals its handle.
        const HANDLE waits[] = {saved_console.input, wake_event};
        const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 100);
        if (woke == WAIT_FAILED && !console_alive()) return std::nullopt;  // no console any more
        take_events();
    }
}

void ConsoleBackend::discard_typeahead() {
    if (!started_ || finished_) return;
    FlushConsoleInputBuffer(saved_console.input);
    keys_.clear();
}

void ConsoleBackend::shutdown() {
    if (!started_ || finished_) return;
    finished_ = true;
    give_console_back();
    if (saved_console.ours != INVALID_HANDLE_VALUE) CloseHandle(saved_console.ours);
    saved_console.ours = INVALID_HANDLE_VALUE;
}

}  // namespace

std::string console_unusable_reason() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
        return "standard input is not a console: start vantoly in a console window "
               "(or give it a key script with --keys FILE)";
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return "standard output is not a console: start vantoly in a console window";
    return {};
}

std::unique_ptr<Backend> make_console_backend(bool monochrome) {
    return std::make_unique<ConsoleBackend>(monochrome);
}
