#pragma once
// The heap as the allocation tests see it: this binary replaces the global
// operator new and delete (every form) with versions that count each
// allocation made while counting is on, on any thread, and keep a short
// backtrace of the first few, so that a frame that allocates says where.
#include <cstddef>
#include <string>

namespace alloctest {

// The first allocations seen while counting keep their call stacks.
inline constexpr int kTracedAllocations = 4;

// Counts the allocations made between start() and stop(); the scope of one
// measurement. Only one is active at a time.
class AllocationCount {
 public:
  AllocationCount();  // starts counting from zero
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  // Stops counting; the count and the stacks stay readable.
  void stop();
  std::size_t allocations() const;
  // The symbolised stacks of the first allocations counted, one block each,
  // innermost call first.
  std::string where() const;
};

}  // namespace alloctest
