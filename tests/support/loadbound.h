// Wall-clock bounds of waits for another program, stretched by the machine's load.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

// A check run beside several builds gets a fraction of a core: a bound that a quiet machine meets with room to
// spare then ends a program that was only waiting for its turn. Stretched by the load for each core (the last
// minute's), up to eight times, a bound still ends a hang.
inline std::chrono::milliseconds UnderLoad(std::chrono::milliseconds bound)
{
  double load = 0;
  if (getloadavg(&load, 1) != 1)
    return bound;
  const double cores = std::max(1u, std::thread::hardware_concurrency());
  const double stretch = std::clamp(load / cores, 1.0, 8.0);
  return std::chrono::milliseconds(static_cast<int64_t>(static_cast<double>(bound.count()) * stretch));
}
