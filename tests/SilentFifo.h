#pragma once
// Loading from a FIFO that no program writes to: a reader that waits for a
// writer would hang the editor's start.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

// Runs `load(fifo)` on a thread of its own. A load that blocks is released
// by opening the FIFO's other end after 20 s, so that the fault fails the
// test instead of hanging it; `atOnce` tells whether the load returned
// without that.
template <class Load>
auto LoadFromSilentFifo(const std::string& fifo, Load load, bool& atOnce) -> decltype(load(fifo)) {
    using Result = decltype(load(fifo));
    std::promise<Result> loaded;
    std::future<Result> result = loaded.get_future();
    std::thread reader([&] { loaded.set_value(load(fifo)); });
    atOnce = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!atOnce) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    reader.join();
    return result.get();
}
