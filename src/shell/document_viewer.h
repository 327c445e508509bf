// SPDX-License-Identifier: MIT
// The pager for the documents shipped with the program (the instructions, the
// college-preparatory courses, the residency notes): pages of at most eleven lines,
// Enter for more, PgUp back a page, Esc to leave.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

// Shows the document; a document that cannot be opened is reported in the storage
// error box and the caller carries on.
void show_document(const char* file_name);

// Where each page from the first to the one on the screen begins. It holds the
// last 50 pages: past that the oldest is forgotten, so PgUp walks back 49 pages.
class PageStarts {
  public:
    static constexpr std::size_t capacity = 50;
    void push(std::size_t pos);
    // Forgets the page on the screen; the previous page's start, or nothing when
    // the page on the screen is the oldest held.
    bool back(std::size_t& previous);
    std::size_t size() const { return starts_.size(); }

  private:
    std::deque<std::size_t> starts_;
};
