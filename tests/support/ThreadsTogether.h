#pragma once

#include "com/ComBase.h"

#include <barrier>
#include <thread>
#include <vector>

namespace vqtest {

// Runs `round` `rounds` times on each of `threads` host threads, each round started by all of them
// at the same moment, so that what the rounds share is used at once; returns when every thread ended.
template <class Round>
void RunRoundsOnThreadsTogether(int threads, int rounds, Round round)
{
    std::barrier together(threads);
    std::vector<std::thread> running;
    for (int thread = 0; thread < threads; ++thread)
        running.emplace_back([&] {
            CoInitialize(nullptr);
            for (int turn = 0; turn < rounds; ++turn) {
                together.arrive_and_wait();
                round();
            }
            CoUninitialize();
        });
    for (std::thread& thread : running)
        thread.join();
}

} // namespace vqtest
