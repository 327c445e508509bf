// SPDX-License-Identifier: MIT
// A headless backend for unit tests that keeps a copy of the screen each time the
// program waits for a key, so a test can look at what was shown at every step.
//
//   auto& b = install_recording({key::f1, key::esc});
//   ... run the code ...
//   b.seen[1]   // the screen while the second key was awaited
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "test_support.h"

class RecordingBackend final : public Backend {
  public:
    explicit RecordingBackend(std::vector<KeyCode> keys) : keys_(std::move(keys)) {}
    void present(const Screen& s) override { seen.push_back(s); }
    std::optional<KeyCode> read_key() override {
        if (next_ >= keys_.size()) return std::nullopt;
        return keys_[next_++];
    }
    void bell() override { ++bells; }
    std::vector<Screen> seen;
    int bells = 0;

  private:
    std::vector<KeyCode> keys_;
    std::size_t next_ = 0;
};

// Installs it with exactly these keys; reading past them throws InputEnded.
inline RecordingBackend& install_recording(std::vector<KeyCode> keys) {
    auto b = std::make_unique<RecordingBackend>(std::move(keys));
    RecordingBackend& r = *b;
    install_backend(std::move(b));
    set_input_end_handler([] { throw InputEnded(); });
    return r;
}

// Characters of one row of a recorded screen.
inline std::string row_text(const Screen& s, int row, int col, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c) out += static_cast<char>(s.get(row, c).ch);
    return out;
}
