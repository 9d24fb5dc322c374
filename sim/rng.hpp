// The stand-in's random generator: a small 64-bit mixer of our own, so that one seed gives the
// same session on every build (library distributions differ between C++ run times, and the
// native and Windows builds must agree byte for byte).
#pragma once

#include <cstdint>
#include <string_view>

namespace velt::sim {

class rng {
  public:
    explicit rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1), from the top 53 bits.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Roughly normal with mean 0 and deviation 1: the sum of four uniforms, rescaled. Only
    // additions and one multiplication, so every floating-point unit gives the same bits.
    double noise() {
        double s = uniform() + uniform() + uniform() + uniform();
        return (s - 2.0) * 1.7320508075688772;
    }

  private:
    std::uint64_t state_;
};

// Mixes a text into a seed (FNV-1a), so that each track and session draws its own numbers.
inline std::uint64_t mix(std::uint64_t seed, std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ seed;
    for (char c : text) {
        h ^= std::uint8_t(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace velt::sim
