/*
 * Runs a program to its end and returns its exit status with both outputs. The outputs go to two
 * temporary files instead of pipes, so a program that prints a lot cannot block on a full pipe
 * while the parent waits. The files are read after the wait, when the output is complete, and
 * removed when RunCommand returns or throws.
 */
#include "support/Command.h"

// Std
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

// POSIX
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zemlo::test {

namespace {

// A temporary file for one of the program's outputs, removed afterwards.
class Capture {
public:
    Capture() {
        const char* base = std::getenv("TMPDIR");
        name_ = std::string(base != nullptr ? base : "/tmp") + "/zemlofont-out-XXXXXX";
        // mkstemp replaces the XXXXXX in place, so name_ holds the real path from here on.
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0) {
            throw std::runtime_error("mkstemp failed");
        }
    }
    ~Capture() {
        ::close(fd_);
        ::unlink(name_.c_str());
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    [[nodiscard]] int Fd() const { return fd_; }
    [[nodiscard]] std::string Text() const {
        // Opens the file anew to read from its start; the offset of fd_ is shared with the child
        // and has moved with its writes.
        std::ifstream in(name_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string name_;
    int fd_ = -1;
};

} // namespace

CommandResult RunCommand(const std::vector<std::string>& argv) {
    const Capture out;
    const Capture err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.Fd(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.Fd(), 2);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument list must end in a null pointer. The others point into argv's strings, which
    // outlive the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    const int started =
        ::posix_spawn(&pid, argv.at(0).c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than -1.
    if (started != 0) {
        throw std::runtime_error("cannot start " + argv.at(0));
    }
    int wstatus = 0;
    // A signal can interrupt the wait before the child has ended, so it is tried again.
    while (::waitpid(pid, &wstatus, 0) < 0) {
    }
    CommandResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = out.Text();
    result.err = err.Text();
    return result;
}

CommandResult RunShell(const std::string& line) {
    return RunCommand({"/bin/sh", "-c", line});
}

} // namespace zemlo::test
