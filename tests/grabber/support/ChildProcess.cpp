/*
 * Forks and executes a program with its standard streams redirected, then gathers its output and
 * exit status. RunChild does all of it in one call: it spawns, polls both output pipes until they
 * close, and waits. StartChild and FinishChild split the same work for tests that act while the
 * child runs; the caller holds the pid and the read end in between and must hand both to
 * FinishChild, which closes the pipe and reaps the child.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gleanix::test {
namespace {

// The "=" belongs to each compared name, so a variable that merely begins with http_proxy is kept.
// The comparison is exact, hence both spellings.
bool IsProxyVariable(const char* entry)
{
    static const char* const kNames[] = { "http_proxy=", "https_proxy=", "all_proxy=", "no_proxy=", "HTTP_PROXY=",
        "HTTPS_PROXY=", "ALL_PROXY=", "NO_PROXY=" };
    for (const char* name : kNames) {
        if (std::strncmp(entry, name, std::strlen(name)) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> CleanEnvironment()
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!IsProxyVariable(*entry)) {
            env.emplace_back(*entry);
        }
    }
    return env;
}

// The pointers lead into the given strings, so the vector must outlive them and stay unchanged.
// execve needs the closing null pointer.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Everything the child does between fork and exec is async-signal-safe: the
// test process has server threads running.
int Spawn(std::vector<std::string> argv, const ChildOptions& options, int outFd[2], int errFd[2], int inFd[2])
{
    // These vectors are built before the fork because they allocate: another thread could hold the
    // allocator's lock at that moment, and the child would wait for it forever.
    std::vector<std::string> env = CleanEnvironment();
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    // The pipes are close-on-exec, but copies made by dup2 are not, so the program starts with
    // just the three standard streams from here.
    int input = -1;
    switch (options.input) {
    case ChildOptions::Input::Null: input = ::open("/dev/null", O_RDONLY); break;
    case ChildOptions::Input::OpenPipe: input = inFd[0]; break;
    case ChildOptions::Input::Terminal:
        ::setsid();
        // After setsid the child has no controlling terminal, so on Linux the terminal opened here
        // becomes it.
        input = ::open(options.ptySlave.c_str(), O_RDWR);
        break;
    }
    ::dup2(input, STDIN_FILENO);
    ::dup2(outFd[1], STDOUT_FILENO);
    ::dup2(errFd[1], STDERR_FILENO);
    // An ignored signal stays ignored across exec. A write past the limit then fails with an error
    // the program can report, instead of SIGXFSZ killing it.
    if (options.fileSizeLimit > 0) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, nullptr);
        const rlimit limit { static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit) };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
}

void Drain(int fd, std::string& into)
{
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
    }
}

// A child ended by a signal gives -1; one whose execve failed gives 127.
int WaitFor(int pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options)
{
    int outFd[2], errFd[2], inFd[2];
    if (::pipe2(outFd, O_CLOEXEC) != 0 || ::pipe2(errFd, O_CLOEXEC) != 0 || ::pipe2(inFd, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    // The parent closes its write ends right after the fork; while it held them, the output pipes
    // would never reach their end.
    const int pid = Spawn(argv, options, outFd, errFd, inFd);
    ::close(outFd[1]);
    ::close(errFd[1]);
    ::close(inFd[0]);

    ChildResult result;
    // Both pipes are watched together, because a child blocked on a full stderr pipe would never
    // finish the stdout being read.
    pollfd fds[2] = { { outFd[0], POLLIN, 0 }, { errFd[0], POLLIN, 0 } };
    std::string* sinks[2] = { &result.out, &result.err };
    int open = 2;
    while (open > 0) {
        // The two minutes start anew with each poll, so they limit silence and not the total run
        // time.
        if (::poll(fds, 2, 120000) <= 0) {
            ::kill(pid, SIGKILL); // a child that hangs fails its test instead of the whole run
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
                char buffer[4096];
                const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    ::close(fds[i].fd);
                    // poll ignores negative descriptors, so the array keeps its size and its
                    // indexes still match sinks.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            ::close(fd.fd);
        }
    }
    result.exitStatus = WaitFor(pid);
    ::close(inFd[1]); // held open until the child has ended
    return result;
}

int StartChild(const std::vector<std::string>& argv, const ChildOptions& options, int& outFd)
{
    int outPipe[2], errPipe[2], inPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0 || ::pipe2(inPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    const int pid = Spawn(argv, options, outPipe, errPipe, inPipe);
    ::close(outPipe[1]);
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    ::close(inPipe[0]);
    ::close(inPipe[1]);
    outFd = outPipe[0];
    return pid;
}

int FinishChild(int pid, int outFd, std::string& out)
{
    // Reading comes before waiting: a child blocked on a full pipe would never exit.
    Drain(outFd, out);
    ::close(outFd);
    return WaitFor(pid);
}

} // namespace gleanix::test
