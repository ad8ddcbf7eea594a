#pragma once

// Std
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

// POSIX
#include <fcntl.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo::test {

// Kernels before 6.13 stamp a file's changes with a clock that advances every few
// milliseconds, so a change is told apart from the one before it only a tick later; other
// programs' changes in these tests come that much after the file's last change.
inline void AfterAClockTick() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Another program writes a byte through its own descriptor.
inline void WriteFromOutside(const std::string& name, off_t offset, uint8_t value) {
    AfterAClockTick();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, &value, 1, offset), 1);
    ::close(fd);
}

} // namespace zemlo::test
