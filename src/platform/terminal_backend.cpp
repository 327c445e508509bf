// The terminal backend (placeholder until the ncursesw presenter lands).
#include "platform/terminal_backend.h"

#include <cstdio>

namespace {
class PlaceholderTerminal final : public Backend {
public:
    void present(const Screen&) override {}
    std::optional<KeyCode> read_key() override {
        std::fputs("vantoly: the terminal display is not available in this build; use --keys\n",
                   stderr);
        return std::nullopt;
    }
    void bell() override {}
};
}  // namespace

std::unique_ptr<Backend> make_terminal_backend() { return std::make_unique<PlaceholderTerminal>(); }
