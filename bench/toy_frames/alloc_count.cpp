// Replaces the global operator new family with versions that count each call
// and then allocate with malloc; the matching deletes free with free.
#include "bench/toy_frames/alloc_count.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough here and below: the total guards no other data, so only its own value
// has to be exact across threads.
std::atomic<uint64_t> allocation_count{0};
thread_local uint64_t thread_allocation_count = 0;
// Shared by every thread, while traced_thread limits the output to a thread that asked for it;
// trace() needs both to be set.
std::atomic<bool> tracing{false};
thread_local bool in_trace = false;     // backtrace() may allocate itself
thread_local bool traced_thread = false;  // the thread that turned tracing on

void trace() {
  if (!traced_thread || !tracing.load(std::memory_order_relaxed) || in_trace) return;
  // Set before backtrace() so that an allocation made inside it comes back to trace(), stops at
  // the guard above and cannot recurse. Such an allocation is still counted, since counted() adds
  // to the totals first.
  in_trace = true;
  void* frames[32];
  const int n = backtrace(frames, 32);
  static constexpr char header[] = "-- allocation\n";
  [[maybe_unused]] const ssize_t written = ::write(2, header, sizeof header - 1);
  // From this function's caller (the allocator, whatever it inlined).
  if (n > 1) backtrace_symbols_fd(frames + 1, n - 1, 2);
  in_trace = false;
}

// Returns null when memory runs out and leaves the response to the caller. The counts go up before
// the allocation is tried, so a failed request is counted as well.
void* counted(std::size_t size, std::size_t align) {
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  ++thread_allocation_count;
  trace();
  // malloc(0) may return null, which counted_or_throw() would take for exhausted memory.
  if (size == 0) size = 1;
  void* p = nullptr;
  // The plain forms of new pass an alignment of 0 and so take the malloc branch. In the other
  // branch a size of 100 with an alignment of 64 becomes (100 + 63) / 64 * 64 = 128.
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(size);
  } else {
    // aligned_alloc wants a size that is a multiple of the alignment.
    p = std::aligned_alloc(align, (size + align - 1) / align * align);
  }
  return p;
}

void* counted_or_throw(std::size_t size, std::size_t align) {
  void* p = counted(size, align);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace bench {

uint64_t allocations() { return allocation_count.load(std::memory_order_relaxed); }

uint64_t thread_allocations() { return thread_allocation_count; }

void trace_allocations(bool on) {
  if (on) {
    // The first backtrace() loads the unwinder, allocating: not in a traced frame.
    void* frame[1];
    (void)backtrace(frame, 1);
  }
  // The mark belongs to the calling thread, but the flag below is shared, so turning it off on one
  // thread stops tracing on all of them.
  traced_thread = on;
  tracing.store(on, std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(std::size_t size) { return counted_or_throw(size, 0); }
void* operator new[](std::size_t size) { return counted_or_throw(size, 0); }
// The nothrow forms hand the null from counted() straight to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new(std::size_t size, std::align_val_t al) { return counted_or_throw(size, std::size_t(al)); }
void* operator new[](std::size_t size, std::align_val_t al) { return counted_or_throw(size, std::size_t(al)); }
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return counted(size, std::size_t(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return counted(size, std::size_t(al));
}

// Memory from malloc and from aligned_alloc is released alike by free, so these forms can ignore
// size and alignment; a null pointer does nothing.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
