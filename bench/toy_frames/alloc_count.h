#pragma once
// A count of the heap allocations this program has made: every global
// operator new is counted (alloc_count.cpp replaces them for the programs it
// is linked into: the toy bench, the steady-frame test).
#include <cstdint>

namespace bench {

[[nodiscard]] uint64_t allocations();
// Those of the calling thread alone (a frame's, without the workers' meanwhile).
[[nodiscard]] uint64_t thread_allocations();

// While on, every allocation of the calling thread also writes the call stack
// that made it to standard error (symbol names, for c++filt), to find where a
// frame allocates.
void trace_allocations(bool on);

}  // namespace bench
