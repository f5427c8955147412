#pragma once
// Counts the allocations a piece of code makes. A test binary that links
// support/allocation_counter.cpp has its global operator new and delete replaced by counting
// ones; a test opens counting around the code it checks and reads the count, with the stacks of
// the first few allocations so that a failure shows where they came from. malloc itself (SDL's
// own allocations) is not counted.
#include <string>

namespace test_support {

class AllocationCounter {
  public:
    /// Whose allocations count: only the thread that starts counting, or every thread (a
    /// worker that allocates while the main thread runs its frame counts too).
    enum class Threads { this_one, all };

    explicit AllocationCounter(Threads threads = Threads::this_one);
    /// Stops counting.
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Counting on and off; the count and the stacks kept go on from where they were.
    void start();
    void stop();
    /// Back to no allocation and no stack kept.
    void reset();

    long count() const;
    /// The stacks of the first allocations counted, one frame a line.
    std::string first_stacks() const;

  private:
    Threads threads_;
};

}  // namespace test_support
