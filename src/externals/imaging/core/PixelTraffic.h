#pragma once

#include <atomic>
#include <cstdint>

namespace vek::editor {

// What the passes over picture-sized buffers have read and written since the program started: benchmarks count
// the memory passes of a change with it. Small maps are not counted.
class PixelTraffic {
 public:
  struct Totals {
    std::uint64_t pixels = 0;  // pixels traversed, summed over the passes
    std::uint64_t bytes = 0;   // bytes read and written by them
  };

  static void Add(std::uint64_t pixels, std::uint64_t bytesPerPixel) {
    s_pixels.fetch_add(pixels, std::memory_order_relaxed);
    s_bytes.fetch_add(pixels * bytesPerPixel, std::memory_order_relaxed);
  }
  static Totals Read() { return {s_pixels.load(std::memory_order_relaxed), s_bytes.load(std::memory_order_relaxed)}; }

 private:
  static inline std::atomic<std::uint64_t> s_pixels{0};
  static inline std::atomic<std::uint64_t> s_bytes{0};
};

}  // namespace vek::editor
