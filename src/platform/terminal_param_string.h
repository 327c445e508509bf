// SPDX-License-Identifier: MIT
// A parameterised capability of the terminal's description (cup, hpa, cuf, ech,
// rep), split once into its fixed parts and parameter steps, so that the length
// of a candidate sequence is worked out from its parameters' digit counts and
// only the sequence chosen is formatted. Descriptions that use more than the
// plain steps (conditions, padding, other formats) are left to the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ParamString {
  public:
    ParamString() = default;
    // Compiles `value` (null: the capability is missing).
    explicit ParamString(const char* value);

    bool present() const { return source_ != nullptr; }
    // False when the library must format it (the steps are not all plain).
    bool compiled() const { return compiled_; }
    const char* source() const { return source_; }

    // The bytes of the sequence for these parameters.
    std::size_t length(int p1, int p2 = 0) const;
    // Appends the sequence to `out`.
    void append(std::string& out, int p1, int p2 = 0) const;

  private:
    enum class Op : std::uint8_t { text, param, constant, add, subtract, decimal, character, inc };
    struct Step {
        Op op;
        int value;           // the parameter (1 or 2), the constant, or the text's start
        std::uint16_t size;  // the text's length
    };
    template <typename Out>
    void run(int p1, int p2, Out&& out) const;

    const char* source_ = nullptr;
    bool compiled_ = false;
    // Most sequences are fixed text and parameters written in decimal (cup, hpa,
    // cuf, ech): their length is the text's and the parameters' digits.
    bool decimal_only_ = false;
    std::size_t fixed_ = 0;
    int increment_ = 0;
    std::uint8_t decimals_[2] = {};  // the parameters written, in order
    std::uint8_t decimal_count_ = 0;
    std::string texts_;
    std::vector<Step> steps_;
};
