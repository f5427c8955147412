// The allocation counter the steady-frame tests rely on: it sees what it is meant to see, and
// only that, or a test of "no allocation" proves nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "support/allocation_counter.hpp"

namespace {

using test_support::AllocationCounter;

/// Kept out of the optimiser's reach, so the allocation really happens.
void allocate_one() {
    auto p = std::make_unique<std::vector<int>>(3);
    asm volatile("" : : "r"(p.get()) : "memory");
}

TEST(AllocationCounter, CountsOnlyWhileStartedAndKeepsWhereItHappened) {
    AllocationCounter counter;
    allocate_one();
    EXPECT_EQ(counter.count(), 0) << "not started yet";
    counter.start();
    allocate_one();  // the vector object and its three ints
    counter.stop();
    allocate_one();
    EXPECT_EQ(counter.count(), 2);
    EXPECT_NE(counter.first_stacks().find("allocation 2:"), std::string::npos)
        << counter.first_stacks();
    counter.reset();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(counter.first_stacks(), "");
}

TEST(AllocationCounter, AnotherThreadCountsOnlyWhenAllThreadsAreAskedFor) {
    struct Case {
        AllocationCounter::Threads threads;
        long expected;
    };
    for (const Case& c : {Case{AllocationCounter::Threads::this_one, 0},
                          Case{AllocationCounter::Threads::all, 2}}) {
        std::thread worker;
        {
            AllocationCounter counter(c.threads);
            counter.start();
            counter.stop();  // the thread object's own start-up is not what is asked about
            std::atomic<bool> go{false}, done{false};
            worker = std::thread([&] {
                while (!go) std::this_thread::yield();
                allocate_one();
                done = true;
            });
            counter.start();
            go = true;
            while (!done) std::this_thread::yield();
            counter.stop();
            EXPECT_EQ(counter.count(), c.expected)
                << (c.threads == AllocationCounter::Threads::all ? "all threads" : "this thread");
        }
        worker.join();
    }
}

TEST(AllocationCounter, OnlyOneAtATime) {
    AllocationCounter first;
    EXPECT_THROW(AllocationCounter second, std::logic_error);
}

}  // namespace
