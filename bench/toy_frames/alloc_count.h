#pragma once
// A count of the heap allocations this program has made: every global
// operator new is counted (alloc_count.cpp replaces them for the bench binary).
#include <cstdint>

namespace bench {

[[nodiscard]] uint64_t allocations();

// While on, every allocation of the calling thread also writes the call stack
// that made it to standard error (symbol names, for c++filt), to find where a
// frame allocates.
void trace_allocations(bool on);

}  // namespace bench
