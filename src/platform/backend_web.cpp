// SPDX-License-Identifier: MIT
// The browser backend: changed spans to the page, key events from it, and what a
// screen reader, the download bar and the print view need.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/announce.h"
#include "platform/browser_keys.h"
#include "platform/changed_spans.h"
#include "platform/cp437.h"
#include "platform/web_backend.h"

namespace {

// Every call reaches the page's object Module.page (web/vantoly.js).

// The changed spans: for each, its row, first and last column, then a Unicode code
// point and an attribute byte per cell; then the cursor.
EM_JS(void, page_draw, (const std::uint16_t* spans, int length, int row, int col, int shape),
      { Module.page.draw(HEAPU16.subarray(spans >> 1, (spans >> 1) + length), row, col, shape); });
EM_JS(void, page_announce, (const char* text), { Module.page.announce(UTF8ToString(text)); });
EM_JS(void, page_bell, (), { Module.page.bell(); });
EM_JS(void, page_discard_keys, (), { Module.page.discardKeys(); });
EM_JS(void, page_unsaved, (int unsaved), { Module.page.setUnsaved(unsaved != 0); });
EM_JS(void, page_files_saved, (const char* folder, const char* names),
      { Module.page.filesSaved(UTF8ToString(folder), UTF8ToString(names).split('\n')); });
EM_JS(void, page_program_ended, (), { Module.page.programEnded(); });

// Brings the site's storage up to date with drive A:, then waits for the next key
// event and writes it into `out` as "key TAB code TAB modifiers": its length.
EM_ASYNC_JS(int, page_next_key, (char* out, int size), {
    const text = await Module.page.nextKey();
    return stringToUTF8(text, out, size);
});

// Shows the report in the print view; 1 when the student says it was printed.
EM_ASYNC_JS(int, page_print, (const char* report),
            { return (await Module.page.print(UTF8ToString(report))) ? 1 : 0; });

class WebBackend final : public Backend {
  public:
    void present(const Screen& s) override {
        if (first_) {
            find_spans_from_blank(s, spans_);
            first_ = false;
        } else {
            find_changed_spans(s, shown_, spans_);
        }
        s.copy_changes_to(shown_);
        words_.clear();
        for (int i = 0; i < spans_.count; ++i) {
            const ChangedSpan& span = spans_.spans[i];
            words_.push_back(static_cast<std::uint16_t>(span.row));
            words_.push_back(static_cast<std::uint16_t>(span.first));
            words_.push_back(static_cast<std::uint16_t>(span.last));
            for (int c = span.first; c <= span.last; ++c) {
                const Cell cell = s.cells[span.row][c];
                words_.push_back(static_cast<std::uint16_t>(cp437_to_unicode(cell.ch)));
                words_.push_back(cell.attr);
            }
        }
        const int shape = s.cursor_shape == CursorShape::block    ? 1
                          : s.cursor_shape == CursorShape::hidden ? 2
                                                                  : 0;
        page_draw(words_.data(), static_cast<int>(words_.size()), s.cursor_row, s.cursor_col,
                  shape);
        const std::string said = take_announcement(s);
        if (!said.empty()) page_announce(said.c_str());
    }

    std::optional<KeyCode> read_key() override {
        page_unsaved(answers_unsaved() ? 1 : 0);
        while (pending_.empty()) {
            char event[256];
            const int length = page_next_key(event, sizeof event);
            const std::string_view text(event, static_cast<std::size_t>(length));
            const std::size_t tab1 = text.find('\t');
            const std::size_t tab2 = text.find('\t', tab1 + 1);
            if (tab1 == std::string_view::npos || tab2 == std::string_view::npos) continue;
            unsigned modifiers = 0;
            for (char c : text.substr(tab2 + 1))
                if (c >= '0' && c <= '9')
                    modifiers = modifiers * 10 + static_cast<unsigned>(c - '0');
            keys_.clear();
            if (!browser_keys(text.substr(0, tab1), text.substr(tab1 + 1, tab2 - tab1 - 1),
                              modifiers, keys_))
                platform_bell();
            // A key the program has no use for is dropped here, as a terminal drops it.
            pending_.insert(pending_.end(), keys_.begin(), keys_.end());
        }
        const KeyCode k = pending_.front();
        pending_.pop_front();
        return k;
    }

    void discard_typeahead() override {
        pending_.clear();
        page_discard_keys();
    }
    void bell() override { page_bell(); }

    void files_saved(std::string_view folder, std::span<const std::string_view> names) override {
        std::string list;
        for (std::string_view n : names) {
            if (!list.empty()) list += '\n';
            list += n;
        }
        page_files_saved(std::string(folder).c_str(), list.c_str());
    }

    bool prints() const override { return true; }
    bool print(std::string_view report) override {
        std::string text;
        text.reserve(report.size());
        for (char c : report) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b < 0x80)
                text += c;
            else
                text += cp437_to_utf8(b);
        }
        return page_print(text.c_str()) != 0;
    }

    void shutdown() override { page_program_ended(); }

  private:
    Screen shown_;
    bool first_ = true;
    ChangedSpans spans_;
    std::vector<std::uint16_t> words_;
    std::vector<KeyCode> keys_;
    std::deque<KeyCode> pending_;
};

}  // namespace

std::unique_ptr<Backend> make_web_backend() {
    return std::make_unique<WebBackend>();
}
