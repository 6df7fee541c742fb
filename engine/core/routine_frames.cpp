#include <array>
#include <new>

#include "engine/core/routine.h"

namespace engine::detail {

namespace {

// Frames are rounded up to a multiple of the class step; bigger ones go to the heap.
constexpr std::size_t class_step = 64;
constexpr std::size_t class_count = 32;

struct FreeFrame {
  FreeFrame* next;
};

std::array<FreeFrame*, class_count>& free_lists() {
  static std::array<FreeFrame*, class_count> lists{};
  return lists;
}

// The sanitizer build keeps every frame on the heap so it still sees a frame used after its end.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif

std::size_t class_of(std::size_t size) { return (size + class_step - 1) / class_step; }

}  // namespace

void* routine_frame_alloc(std::size_t size) {
  const std::size_t c = class_of(size);
  if (!pooled || c >= class_count) return ::operator new(size);
  if (FreeFrame* f = free_lists()[c]) {
    free_lists()[c] = f->next;
    return f;
  }
  return ::operator new(c * class_step);
}

void routine_frame_free(void* p, std::size_t size) noexcept {
  const std::size_t c = class_of(size);
  if (!pooled || c >= class_count) {
    ::operator delete(p);
    return;
  }
  auto* f = static_cast<FreeFrame*>(p);
  f->next = free_lists()[c];
  free_lists()[c] = f;
}

}  // namespace engine::detail
