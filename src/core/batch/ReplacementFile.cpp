/*
 * Makes and recognises the names of the temporary files that replace a file: temporaryNameFor
 * mixes the clock, a per-process random seed and a call counter into an eight-character suffix,
 * and isTemporaryNameOf accepts exactly the shape those names have.
 */
#include "core/batch/ReplacementFile.h"

#include <atomic>
#include <chrono>
#include <random>

namespace {

constexpr std::string_view kTemporaryMark = ".quorvell-";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kSuffixCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";

// Drawn once per process, so two programs that start at the same moment still differ.
unsigned long long processSeed() {
    static const unsigned long long seed = [] {
        std::random_device device;
        return static_cast<unsigned long long>(device()) << 32 | device();
    }();
    return seed;
}

} // namespace

std::string ReplacementFile::temporaryNameFor(const std::string& name) {
    // The process, a counter and the clock.
    static std::atomic<unsigned> counter{0};
    // The counter, scaled by a large odd multiplier, keeps two calls within one clock tick apart.
    unsigned long long seed = static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              processSeed() ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string temporary = "." + name + std::string(kTemporaryMark);
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        // Each step takes the seed modulo 36 and then divides it by 36, so the suffix is the
        // seed's lowest eight base-36 digits.
        temporary.push_back(kSuffixCharacters[seed % kSuffixCharacters.size()]);
        seed /= kSuffixCharacters.size();
    }
    return temporary;
}

bool ReplacementFile::isTemporaryNameOf(std::string_view entry, std::string_view name) {
    // For the name "a.txt" the prefix is 1 + 5 + 10 = 16 bytes, so a match is exactly 24 bytes
    // long; the length test comes first, so front never reads an empty entry.
    const std::size_t prefixLength = 1 + name.size() + kTemporaryMark.size();
    if (entry.size() != prefixLength + kSuffixLength || entry.front() != '.' ||
        entry.substr(1, name.size()) != name ||
        entry.substr(1 + name.size(), kTemporaryMark.size()) != kTemporaryMark) {
        return false;
    }
    return entry.substr(prefixLength).find_first_not_of(kSuffixCharacters) ==
           std::string_view::npos;
}
