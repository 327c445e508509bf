// SPDX-License-Identifier: MIT
// The plain steps of a parameterised capability: %p1 %p2 %{n} %+ %- %d %c %i %%.
#include "platform/terminal_param_string.h"

#include <array>
#include <charconv>
#include <cstring>

namespace {

// Splits a parameterised capability into steps once, then replays them for given parameters,
// either to count bytes or to write them. The constructor fills steps_ and texts_ and sets
// compiled_ only when it reaches the end of the string, so an early return leaves just the steps
// of a prefix; length and append are meaningful only when compiled() is true. Both pass run a
// small sink that receives the output, but length skips the replay for sequences of text and
// decimals alone.
std::size_t digits(int v) {
    std::size_t n = v < 0 ? 2 : 1;
    // Negating as unsigned keeps the lowest int defined. For -15 the count starts at 2, sign and
    // one digit, and one division makes it 3.
    for (unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v); u >= 10;
         u /= 10)
        ++n;
    return n;
}

}  // namespace

ParamString::ParamString(const char* value) : source_(value) {
    if (value == nullptr) return;
    auto add_text = [&](const char* from, std::size_t n) {
        if (n == 0) return;
        // Neighbouring characters join one step, which works because texts_ grows only at its end.
        if (!steps_.empty() && steps_.back().op == Op::text) {
            steps_.back().size = static_cast<std::uint16_t>(steps_.back().size + n);
        } else {
            // An offset, not a pointer: later appends may move the buffer of texts_.
            steps_.push_back(
                {Op::text, static_cast<int>(texts_.size()), static_cast<std::uint16_t>(n)});
        }
        texts_.append(from, n);
    };
    const char* p = value;
    while (*p != 0) {
        if (*p == '$' && p[1] == '<') return;  // padding: the library's
        if (*p != '%') {
            add_text(p++, 1);
            continue;
        }
        const char c = p[1];
        switch (c) {
            case '%':
                add_text(p, 1);
                p += 2;
                break;
            case 'p':
                if (p[2] != '1' && p[2] != '2') return;
                steps_.push_back({Op::param, p[2] - '0', 0});
                p += 3;
                break;
            case '{': {
                const char* end = std::strchr(p + 2, '}');
                int n = 0;
                // The number must end exactly at the brace; %{12x} stops at the x and goes to the
                // library.
                if (end == nullptr || std::from_chars(p + 2, end, n).ptr != end) return;
                steps_.push_back({Op::constant, n, 0});
                p = end + 1;
                break;
            }
            case '+':
                steps_.push_back({Op::add, 0, 0});
                p += 2;
                break;
            case '-':
                steps_.push_back({Op::subtract, 0, 0});
                p += 2;
                break;
            case 'd':
                steps_.push_back({Op::decimal, 0, 0});
                p += 2;
                break;
            case 'c':
                steps_.push_back({Op::character, 0, 0});
                p += 2;
                break;
            case 'i':
                steps_.push_back({Op::inc, 0, 0});
                p += 2;
                break;
            default:
                // A lone % at the end also lands here, c being the terminating NUL, so p never
                // passes it.
                return;  // conditions, other formats: the library's
        }
    }
    compiled_ = true;
    // The plain decimal form: text, %i, and each parameter pushed and written at once.
    decimal_only_ = true;
    // For ESC [ %i %p1 %d ; %p2 %d H this gives fixed_ 4, increment_ 1 and decimals_ {1, 2};
    // length(9, 41) is then 4 + 2 + 2 = 8.
    for (std::size_t i = 0; i < steps_.size() && decimal_only_; ++i) {
        const Step& st = steps_[i];
        if (st.op == Op::text) {
            fixed_ += st.size;
        } else if (st.op == Op::inc && decimal_count_ == 0) {
            increment_ = 1;  // before the parameters it adds to
        } else if (st.op == Op::param && i + 1 < steps_.size() && steps_[i + 1].op == Op::decimal &&
                   decimal_count_ < 2) {
            decimals_[decimal_count_++] = static_cast<std::uint8_t>(st.value);
            ++i;
        } else {
            decimal_only_ = false;
        }
    }
}

// Replays the steps on a small stack. The parameters are copies, so %i lasts for this run only. A
// push on a full stack is dropped and a pop from an empty one gives 0, which keeps the index in
// range.
template <typename Out>
void ParamString::run(int p1, int p2, Out&& out) const {
    std::array<int, 8> stack{};
    std::size_t depth = 0;
    auto push = [&](int v) {
        if (depth < stack.size()) stack[depth++] = v;
    };
    auto pop = [&] { return depth > 0 ? stack[--depth] : 0; };
    for (const Step& s : steps_) {
        switch (s.op) {
            case Op::text:
                out.text(texts_.data() + s.value, s.size);
                break;
            case Op::param:
                push(s.value == 1 ? p1 : p2);
                break;
            case Op::constant:
                push(s.value);
                break;
            case Op::add: {
                // The right operand was pushed last: %p1 %{32} %- with 40 gives 8.
                const int b = pop();
                push(pop() + b);
                break;
            }
            case Op::subtract: {
                const int b = pop();
                push(pop() - b);
                break;
            }
            case Op::decimal:
                out.decimal(pop());
                break;
            case Op::character:
                out.character(pop());
                break;
            case Op::inc:
                ++p1;
                ++p2;
                break;
        }
    }
}

std::size_t ParamString::length(int p1, int p2) const {
    if (decimal_only_) {
        std::size_t n = fixed_;
        for (std::uint8_t k = 0; k < decimal_count_; ++k)
            n += digits((decimals_[k] == 1 ? p1 : p2) + increment_);
        return n;
    }
    // Must count exactly what the sink in append writes.
    struct Count {
        std::size_t n = 0;
        void text(const char*, std::size_t size) { n += size; }
        void decimal(int v) { n += digits(v); }
        void character(int) { ++n; }
    } count;
    run(p1, p2, count);
    return count.n;
}

void ParamString::append(std::string& out, int p1, int p2) const {
    struct Append {
        std::string& out;
        void text(const char* t, std::size_t size) { out.append(t, size); }
        void decimal(int v) {
            // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out
            // of room.
            char buf[16];
            const auto r = std::to_chars(buf, buf + sizeof buf, v);
            out.append(buf, r.ptr);
        }
        // A NUL cannot be sent through a string: it goes as 0x80, as terminals take it.
        void character(int v) { out.push_back(v == 0 ? '\x80' : static_cast<char>(v)); }
    } append{out};
    run(p1, p2, append);
}
