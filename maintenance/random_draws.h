#pragma once
// The uniform random numbers of the generated results. The door's one
// generator is seeded from the clock; tests hand in a generator of their own
// with a fixed seed.

#include <cstdint>
#include <random>

#include "files/clock.h"
#include "files/clock_text.h"

namespace pool::maintenance {

class RandomDraws {
 public:
  virtual ~RandomDraws() = default;
  // A uniform integer from 0 to n - 1 (n at least 1).
  virtual int random(int n) = 0;
};

// Uniform draws from a Mersenne twister.
class SeededDraws final : public RandomDraws {
 public:
  explicit SeededDraws(std::uint64_t seed) : engine_(seed) {}
  int random(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937_64 engine_;
};

// The generator of a run, seeded from the door's clock.
inline SeededDraws clock_seeded_draws(files::Clock& clock) {
  return SeededDraws(files::clock_seed(clock));
}

}  // namespace pool::maintenance
