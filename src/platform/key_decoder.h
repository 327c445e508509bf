// SPDX-License-Identifier: MIT
// Turns what the terminal library reads (characters and its key codes) into PC
// key codes. No input or output happens here: the terminal backend reads, this
// only translates, so every translation can be checked without a terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"
#include "platform/typed_char.h"

// One result of get_wch(): a character, or (is_key) one of the library's key codes.
struct InputEvent {
    bool is_key = false;
    std::uint32_t value = 0;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// What a burst of input asks for: a key for the program, a redraw after the
// terminal changed size, a suspend (Ctrl-Z), or the bell for a character the PC
// keyboard cannot type.
enum class KeyAction : std::uint8_t { key, resize, suspend, refused };

struct DecodedKey {
    KeyAction action = KeyAction::key;
    KeyCode code = 0;
    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

// An escape sequence the terminal description may lack, taught to the terminal
// library with define_key so that it arrives as the PC key code itself.
struct FallbackSequence {
    std::string_view sequence;
    KeyCode code;
};
std::span<const FallbackSequence> fallback_sequences();

// Extended terminal capabilities (Ctrl-arrows and the like) whose key numbers
// differ from one terminal description to the next; the backend looks each name
// up and tells the decoder the number it found.
struct ExtendedKeyName {
    std::string_view capability;
    KeyCode code;
};
std::span<const ExtendedKeyName> extended_key_names();

class KeyDecoder {
  public:
    // The terminal's number for an extended key (from extended_key_names()).
    void add_extended_key(int library_code, KeyCode code);
    // True when a library key code already has a PC key here.
    bool knows(int library_code) const;

    // Decodes one burst: the events read one after another without waiting. An
    // escape sequence the library passed on byte by byte is recognised here; one
    // that is not known is dropped whole rather than typed into a field.
    std::vector<DecodedKey> decode(std::span<const InputEvent> burst) const;
    // The same into `out` (emptied first), which keeps its room from burst to burst.
    void decode(std::span<const InputEvent> burst, std::vector<DecodedKey>& out) const;

  private:
    struct Extended {
        int library_code;
        KeyCode code;
    };
    std::vector<Extended> extended_;

    bool library_key(std::uint32_t value, DecodedKey& out) const;
};
