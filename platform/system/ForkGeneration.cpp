// ForkGeneration.cpp: tells a forked child from the process it was forked from.
#include "ForkGeneration.h"

#include <atomic>
#include <pthread.h>

namespace krd {

namespace {

std::atomic<unsigned> gForkGeneration{0};

void CountFork() {
    gForkGeneration.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

unsigned ForkGeneration() {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, &CountFork) == 0;
    (void)registered;
    return gForkGeneration.load(std::memory_order_relaxed);
}

} // namespace krd
