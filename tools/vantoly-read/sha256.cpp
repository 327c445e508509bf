// SPDX-License-Identifier: MIT
// SHA-256 after FIPS 180-4: 64-byte blocks, the message padded with a one bit, zero
// bits and its length in bits.
#include "sha256.h"

#include <array>
#include <cstdint>
#include <cstdio>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
// Defined only for x86-64 builds with GCC or Clang, since the CPUID helpers and the target
// attribute used below are theirs. Without it the portable block() does all the work.
#define VANTOLY_SHA_EXTENSIONS 1
#endif

namespace vantoly_read {

namespace {

// One constant per round, in round order. The SHA-instruction path loads them four at a time from
// this same table, so the entries must stay contiguous.
constexpr std::array<std::uint32_t, 64> k = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must lie between 1 and 31: with n = 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Folds one 64-byte block into h, one round at a time. It reads exactly 64 bytes from p, so
// padding is the caller's job.
void block(std::array<std::uint32_t, 8>& h, const unsigned char* p) {
    std::uint32_t w[64];
    // Message words are big-endian whatever the host: bytes 61 62 63 80 become 0x61626380. The
    // cast comes before the shift so that a high byte is not shifted into the sign bit of an int.
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<std::uint32_t>(p[4 * i]) << 24 |
               static_cast<std::uint32_t>(p[4 * i + 1]) << 16 |
               static_cast<std::uint32_t>(p[4 * i + 2]) << 8 |
               static_cast<std::uint32_t>(p[4 * i + 3]);
    // Each further word mixes four earlier ones; w[16], for example, comes from w[0], w[1], w[9]
    // and w[14]. The sums are meant to wrap modulo 2^32, which unsigned arithmetic guarantees.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const std::uint32_t ch = (e & f) ^ (~e & g);
        const std::uint32_t t1 = hh + s1 + ch + k[i] + w[i];
        const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + maj;
        // The order matters: each variable takes its neighbour's old value before that neighbour
        // is overwritten, so e must be set before d changes and a must come last.
        hh = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The rounds ran on copies, so h still holds the state from before the block, and adding it in
    // chains this block to the earlier ones.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
}

#ifdef VANTOLY_SHA_EXTENSIONS

// The same blocks with the processor's SHA instructions: the state is kept as the
// pairs ABEF and CDGH the instructions work on, four rounds a step, the message
// schedule four words at a time.
__attribute__((target("sha,sse4.1"))) void blocks_with_sha_instructions(
    std::array<std::uint32_t, 8>& h, const unsigned char* p, std::size_t count) {
    // Reverses the bytes within each 32-bit lane, turning the big-endian message words into native
    // ones.
    const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The lane names at the right run from the highest lane to the lowest. The state is repacked
    // here once and put back after the last block, not for every block.
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0]));
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4]));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);                // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);          // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);  // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);       // CDGH
    for (; count > 0; --count, p += 64) {
        const __m128i abef = state0, cdgh = state1;
        __m128i m[4];
        // Sixteen steps of four rounds make the 64. m is a ring holding the last sixteen schedule
        // words, with m[j % 4] the oldest group once j reaches 4.
        for (int j = 0; j < 16; ++j) {
            __m128i words;
            if (j < 4) {
                words = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j)), byte_order);
            } else {
                // W[i..i+3] from W[i-16..i-13], W[i-12..i-9], W[i-7..i-4] and W[i-4..i-1].
                const __m128i w16 = m[j % 4], w12 = m[(j + 1) % 4], w8 = m[(j + 2) % 4],
                              w4 = m[(j + 3) % 4];
                // msg1 adds the s0 terms to W[i-16..i-13], alignr picks out W[i-7..i-4], and msg2
                // adds the s1 terms, deriving the last two words from the two it has just made.
                words = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(w16, w12), _mm_alignr_epi8(w4, w8, 4)), w4);
            }
            m[j % 4] = words;
            __m128i msg = _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                   &k[4 * static_cast<std::size_t>(j)])));
            // Each rnds2 does two rounds with the low two lanes of msg and returns the new ABEF,
            // while the old ABEF becomes the new CDGH. The two registers therefore swap roles, and
            // the second call swaps them back.
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            // Brings the upper two word-plus-constant sums down to the lanes that rnds2 reads.
            msg = _mm_shuffle_epi32(msg, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
        }
        state0 = _mm_add_epi32(state0, abef);
        state1 = _mm_add_epi32(state1, cdgh);
    }
    // Undoes the packing from the start, so that h[0] to h[7] again hold A to H in order, as
    // block() expects them.
    tmp = _mm_shuffle_epi32(state0, 0x1B);        // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);     // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0);  // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);     // ABEF
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), state1);
}

// The processor's SHA extensions (CPUID leaf 7, EBX bit 29) and SSE4.1 (leaf 1, ECX bit
// 19), asked once.
bool have_sha_instructions() {
    static const bool have = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // __get_cpuid returns 0 when the processor lacks the leaf, which counts as no support.
        if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1u << 19)) == 0) return false;
        if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
        return (b & (1u << 29)) != 0;
    }();
    return have;
}

#endif

// Both routes leave the same state in h, so calls may be mixed over one message. p must hold 64 *
// count bytes; a count of 0 leaves h as it was.
void blocks(std::array<std::uint32_t, 8>& h, const unsigned char* p, std::size_t count,
            bool instructions) {
#ifdef VANTOLY_SHA_EXTENSIONS
    if (instructions && have_sha_instructions()) return blocks_with_sha_instructions(h, p, count);
#else
    (void)instructions;
#endif
    for (std::size_t i = 0; i < count; ++i) block(h, p + 64 * i);
}

// Hashes the whole blocks straight from the input, then a padded copy of what remains. Empty input
// still gets one block, made of padding alone.
std::string digest(std::span<const char> bytes, bool instructions) {
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t full = n / 64 * 64;
    blocks(h, data, full / 64, instructions);
    // Zero-filled, so the padding between the one bit and the length needs no writing. Two blocks
    // are the most the tail can take.
    unsigned char tail[128] = {};
    const std::size_t rest = n - full;
    for (std::size_t i = 0; i < rest; ++i) tail[i] = data[full + i];
    tail[rest] = 0x80;
    // The 0x80 byte and the eight length bytes need nine bytes: a rest of 55 just fills 64, while
    // 56 would need 65 and so takes a second block.
    const std::size_t tail_size = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    // The length goes in big-endian, lowest byte last: a 3-byte message puts 24 in tail[63] and
    // zeros in the seven bytes before it.
    for (int i = 0; i < 8; ++i)
        tail[tail_size - 1 - static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(bits >> (8 * i));
    blocks(h, tail, tail_size / 64, instructions);
    std::string out;
    char hex[12];
    for (std::uint32_t v : h) {
        // The zero padding keeps every word at eight digits, so the result is always 64 characters
        // long.
        std::snprintf(hex, sizeof hex, "%08x", v);
        out += hex;
    }
    return out;
}

}  // namespace

std::string sha256_hex(std::span<const char> bytes) {
    return digest(bytes, true);
}

std::string sha256_hex_portable(std::span<const char> bytes) {
    return digest(bytes, false);
}

}  // namespace vantoly_read
