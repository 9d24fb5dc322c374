// Work that needs the CPU and not the disk, done on a thread of its own while the engine waits
// for the disk: a season of thousands of drivers takes milliseconds to put its report, its
// season file and its page together, and the standings spend longer than that waiting for
// syncs. The work touches no host (the host is the engine's thread's alone) and reads only what
// its caller leaves unchanged until get() or the destructor, which both wait for it.
//
// A short season's texts take less time than a thread costs to start: that work is done where
// get() is called, as it is when no thread can be had.
#pragma once

#include <chrono>
#include <future>
#include <system_error>
#include <utility>

namespace velt {

template <class T>
class background {
  public:
    background() = default;
    // `own_thread`: whether the work is worth a thread (engine::background_rows).
    template <class Work>
    background(Work&& work, bool own_thread) {
        if (own_thread) {
            try {
                // A copy: when no thread can be had, `work` is still there to be deferred.
                result_ = std::async(std::launch::async, work);
                return;
            } catch (const std::system_error&) {
                // No thread to be had: the work is done at get().
            }
        }
        result_ = std::async(std::launch::deferred, std::forward<Work>(work));
    }
    background(background&&) noexcept = default;
    background& operator=(background&& other) noexcept {
        wait();
        result_ = std::move(other.result_);
        return *this;
    }
    background(const background&) = delete;
    background& operator=(const background&) = delete;
    ~background() { wait(); }

    bool valid() const { return result_.valid(); }
    // The work's result (or what it threw); once.
    T get() { return result_.get(); }

  private:
    void wait() {
        // Deferred work that is never asked for is never done.
        if (result_.valid() &&
            result_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            result_.wait();
    }
    std::future<T> result_;
};

}  // namespace velt
