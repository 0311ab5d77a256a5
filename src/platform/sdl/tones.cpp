#include "platform/sdl/tones.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine::sdl {

namespace {
constexpr double kPi = 3.14159265358979323846;

std::uint32_t hashOf(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// A soft mix of a sine and its octave, or a triangle: no harsh square waves.
double voice(int kind, double phase) {
  const double p = phase - std::floor(phase);
  switch (kind) {
    case 0: return std::sin(2 * kPi * p);
    case 1: return 0.7 * std::sin(2 * kPi * p) + 0.3 * std::sin(4 * kPi * p);
    default: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  }
}

// A major pentatonic scale: any run of its notes sounds agreeable.
constexpr std::array<int, 5> kPentatonic{0, 2, 4, 7, 9};

double noteHz(int base, int step) {
  const int octave = step / 5, degree = step % 5;
  return 440.0 *
         std::pow(2.0, (base + 12 * octave + kPentatonic[static_cast<std::size_t>(degree)] - 9) / 12.0);
}
}  // namespace

// The battle's own effects, each made for what it stands for.
static std::vector<float> effect(std::string_view clip, int rate) {
  struct Recipe {
    std::string_view name;
    double seconds, f0, f1;  // length, start and end pitch
    double noise;            // share of noise in the sound
    double decay;            // how fast it fades
    int kind;                // voice()
  };
  static constexpr Recipe kRecipes[] = {
      {"place", 0.14, 330, 520, 0.05, 5, 1},   // a soft pop upwards
      {"shoot", 0.09, 900, 420, 0.15, 7, 2},   // a short "pew"
      {"hit", 0.08, 180, 110, 0.5, 9, 0},      // a thud
      {"death", 0.35, 420, 120, 0.2, 3, 2},    // falling away
      {"pickup", 0.22, 660, 1320, 0.0, 3, 1},  // a bright rising ding
      {"blast", 0.4, 120, 50, 0.75, 4, 0},     // a rumble
      {"board", 0.5, 523, 784, 0.0, 2.5, 1},   // a chime
      {"refused", 0.16, 140, 130, 0.1, 4, 2},  // a low buzz
      {"win", 0.8, 523, 1046, 0.0, 1.5, 1},   {"lose", 0.8, 392, 196, 0.05, 1.5, 2},
  };
  for (const Recipe& r : kRecipes) {
    if (r.name != clip) continue;
    const auto n = static_cast<std::size_t>(r.seconds * rate);
    std::vector<float> out(n);
    double phase = 0;
    std::uint32_t noise = 12345u;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(n);
      phase += (r.f0 + (r.f1 - r.f0) * t) / rate;
      noise = noise * 1664525u + 1013904223u;
      const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
      const double attack = std::min(1.0, static_cast<double>(i) / (0.004 * rate));
      const double tone = (1 - r.noise) * voice(r.kind, phase) + r.noise * white;
      out[i] = static_cast<float>(0.32 * attack * std::exp(-r.decay * t) * (1 - t) * tone);
    }
    return out;
  }
  return {};
}

std::vector<float> synthesize(std::string_view clip, bool music, int rate) {
  if (rate <= 0) return {};
  if (!music)
    if (auto made = effect(clip, rate); !made.empty()) return made;
  const std::uint32_t h = hashOf(clip);
  const int kind = static_cast<int>(h % 3);
  std::vector<float> out;
  if (!music) {
    // 0.1 to 0.3 s, 260 to 1000 Hz, sliding up or down a little, fading out.
    const double seconds = 0.1 + static_cast<double>((h >> 4) % 200) / 1000.0;
    const double f0 = 260.0 + static_cast<double>((h >> 12) % 740);
    const double slide = ((h >> 22) % 2 ? 1.0 : -1.0) * 0.35;
    const auto n = static_cast<std::size_t>(seconds * rate);
    out.resize(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(n);
      phase += f0 * (1 + slide * t) / rate;
      const double attack = std::min(1.0, static_cast<double>(i) / (0.005 * rate));
      out[i] = static_cast<float>(0.3 * attack * std::exp(-4.0 * t) * (1 - t) * voice(kind, phase));
    }
    return out;
  }
  // Music: 16 notes of a quarter second each, picked from the name, each note fading in and out.
  constexpr int kNotes = 16;
  const double noteSeconds = 0.25;
  const auto perNote = static_cast<std::size_t>(noteSeconds * rate);
  out.resize(perNote * kNotes);
  const int base = static_cast<int>(h % 7);
  std::uint32_t walk = h;
  for (int k = 0; k < kNotes; ++k) {
    walk = walk * 1664525u + 1013904223u;
    const double hz = noteHz(base, static_cast<int>((walk >> 24) % 10));
    double phase = 0;
    for (std::size_t i = 0; i < perNote; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(perNote);
      phase += hz / rate;
      const double envelope = std::min(1.0, t * 20) * (1 - t);
      out[static_cast<std::size_t>(k) * perNote + i] =
          static_cast<float>(0.15 * envelope * voice(kind, phase));
    }
  }
  return out;
}

}  // namespace engine::sdl
