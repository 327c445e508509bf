// SPDX-License-Identifier: MIT
// Writes a random key script for the key-fuzz runs: the same seed gives the same
// script on every machine (a raw mt19937 with its own range mapping).
//
//   key_fuzz_script SEED KEYS
//   key_fuzz_script --bytes SEED COUNT    COUNT random bytes, for damaging data files
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace {

struct Choice {
    const char* step;  // a key name, or one of the text kinds below
    int weight;
};

// Mostly what moves through the screens; now and then text, hot keys and codes.
constexpr Choice choices[] = {
    {"Enter", 24},  {"Tab", 5},     {"BTab", 2},   {"Esc", 6},   {"F1", 4},    {"F2", 7},
    {"PgUp", 5},    {"PgDn", 9},    {"Up", 3},     {"Down", 4},  {"Left", 2},  {"Right", 2},
    {"Home", 1},    {"End", 1},     {"BSpace", 3}, {"Del", 1},   {"Ins", 1},   {"C-K", 2},
    {"C-U", 2},     {"C-Enter", 1}, {"\"Y\"", 6},  {"\"N\"", 4}, {"\"?\"", 3}, {"digits", 8},
    {"letters", 8}, {"hostile", 2}, {"raw", 1},
};

std::uint32_t below(std::mt19937& gen, std::uint32_t n) {
    return static_cast<std::uint32_t>(gen() % n);
}

std::string text_of(std::mt19937& gen, std::string_view alphabet, int longest) {
    std::string t = "\"";
    const int n = 1 + static_cast<int>(below(gen, static_cast<std::uint32_t>(longest)));
    for (int i = 0; i < n; ++i)
        t += alphabet[below(gen, static_cast<std::uint32_t>(alphabet.size()))];
    return t + "\"";
}

std::string step(std::mt19937& gen) {
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    int r = static_cast<int>(below(gen, static_cast<std::uint32_t>(total)));
    const Choice* chosen = &choices[0];
    for (const Choice& c : choices) {
        if (r < c.weight) {
            chosen = &c;
            break;
        }
        r -= c.weight;
    }
    const std::string_view s = chosen->step;
    if (s == "digits") return text_of(gen, "0123456789", 10);
    if (s == "letters") return text_of(gen, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcxyz-.,'/", 30);
    if (s == "hostile") return text_of(gen, "%sn%d%x%p ~!@#$^&*()_+{}|:<>?`-=[];',./", 20);
    if (s == "raw") {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(below(gen, 0x10000)));
        return hex;
    }
    return std::string(s);
}

}  // namespace

int main(int argc, char** argv) {
    const bool bytes = argc == 4 && std::string_view(argv[1]) == "--bytes";
    if (argc != 3 && !bytes) {
        std::fputs("usage: key_fuzz_script SEED KEYS | --bytes SEED COUNT\n", stderr);
        return 2;
    }
    std::uint32_t seed = 0;
    int keys = 0;
    const std::string_view a = argv[bytes ? 2 : 1], b = argv[bytes ? 3 : 2];
    if (std::from_chars(a.data(), a.data() + a.size(), seed).ec != std::errc() ||
        std::from_chars(b.data(), b.data() + b.size(), keys).ec != std::errc()) {
        std::fputs("key_fuzz_script: SEED and KEYS are numbers\n", stderr);
        return 2;
    }
    std::mt19937 gen(seed);
    if (bytes) {
        for (int i = 0; i < keys; ++i) std::putchar(static_cast<int>(below(gen, 256)));
        return 0;
    }
    std::printf("# key-fuzz script, seed %u\n", static_cast<unsigned>(seed));
    for (int i = 0; i < keys; ++i)
        std::printf("%s%s", step(gen).c_str(), i % 12 == 11 ? "\n" : " ");
    std::printf("\n");
}
