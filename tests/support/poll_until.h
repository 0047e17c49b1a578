// Waiting in tests for a state that the program reaches in its own time.
#pragma once

#include <chrono>
#include <thread>

// Polls `reached` until it holds, for up to `limit`; whether it held.
template <typename Predicate>
bool poll_until(Predicate reached, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
