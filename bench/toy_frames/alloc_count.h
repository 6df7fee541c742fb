#pragma once
// A count of the heap allocations this program has made: every global
// operator new is counted (alloc_count.cpp replaces them for the bench binary).
#include <cstdint>

namespace bench {

[[nodiscard]] uint64_t allocations();

}  // namespace bench
