#pragma once

// Runs a program as a child process the way a user's terminal would, and
// collects what it prints and the exit status its parent sees.

#include <string>
#include <vector>

namespace gleanix::test {

struct ChildOptions {
    // Standard input: /dev/null, a pipe kept open (never a terminal, never at
    // end), or the slave side of a pseudo-terminal given as ptySlave.
    enum class Input { Null, OpenPipe, Terminal } input = Input::Null;
    std::string ptySlave;
    // Largest file the child may write (RLIMIT_FSIZE); 0 for no limit.
    long fileSizeLimit = 0;
};

struct ChildResult {
    int exitStatus = -1; // 0..255 as the parent sees it; -1 when killed
    std::string out;
    std::string err;
};

// argv[0] is the program path. The child gets this process's environment
// without any proxy variables, so no proxy of the machine leaks in.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// For interactive tests: starts the child with stdout on a pipe and returns
// its pid; the pipe's read end goes to outFd.
int StartChild(const std::vector<std::string>& argv, const ChildOptions& options, int& outFd);
// Reads what is left on outFd and waits for the child; its exit status.
int FinishChild(int pid, int outFd, std::string& out);

} // namespace gleanix::test
