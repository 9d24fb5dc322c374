// Runs a test case in a child process that a hang (an alarm) or a read of a huge file whole (an
// address-space limit) ends, so that the test program itself neither hangs nor goes down with
// it. The child's failed expectations are printed by the child and fail the test in the parent.
#pragma once

#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>

namespace velt::test {

inline constexpr unsigned hang_guard_seconds = 60;
// Below what a read of a 3 GB file whole takes: such a read fails in the child.
inline constexpr rlim_t child_address_space = rlim_t(2) << 30;
// The size of the sparse files the cases plant (no data is written).
inline constexpr std::uintmax_t sparse_size = std::uintmax_t(3) << 30;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool address_sanitized = true;
#else
inline constexpr bool address_sanitized = false;
#endif
#else
inline constexpr bool address_sanitized = false;
#endif

inline void guarded_child(const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(hang_guard_seconds);
        // The sanitizers reserve far more address space than any limit would leave them.
        if (!address_sanitized) {
            rlimit r{child_address_space, child_address_space};
            ::setrlimit(RLIMIT_AS, &r);
        }
        // Nothing may leave the child but its exit status: an exception (a read of a whole
        // huge file runs out of memory) would have the child run the rest of the tests.
        bool thrown = false;
        try {
            body();
        } catch (const std::exception& x) {
            std::printf("the case threw: %s\n", x.what());
            thrown = true;
        } catch (...) {
            thrown = true;
        }
        std::fflush(nullptr);
        ::_exit(thrown || ::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the case ended by signal " << WTERMSIG(status) << " ("
                      << ::strsignal(WTERMSIG(status)) << "): a hang or an abort";
    else
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's expectations failed (above)";
}

}  // namespace velt::test

#endif
