/*
 * Runs tinyproxy as a child process for as long as a TinyProxy object lives. The constructor picks
 * a port, writes a configuration into the work folder, forks and then tries to connect until the
 * proxy answers. pid_ carries the outcome: it is positive only if the proxy came up, and stays or
 * becomes -1 when the program is not installed, ends early or never listens. The destructor stops
 * and reaps the child.
 */
#include "TinyProxy.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gleanix::test {
namespace {

constexpr const char* kProgram = "/usr/bin/tinyproxy";

bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Binding to port zero lets the system choose. The socket is closed before returning, so that the
// caller can bind the port itself.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TinyProxy::TinyProxy(const std::string& workFolder)
{
    if (::access(kProgram, X_OK) != 0) {
        return;
    }
    port_ = FreePort();
    const std::string config = workFolder + "/tinyproxy.conf";
    // The temporary stream closes with this statement, so the file is complete before the child
    // reads it.
    std::ofstream(config) << "Port " << port_ << "\n"
                          << "Listen 127.0.0.1\n"
                          << "Timeout 30\n"
                          << "MaxClients 20\n"
                          << "Allow 127.0.0.1\n"
                          << "LogLevel Info\n"
                          << "LogFile \"" << workFolder << "/tinyproxy.log\"\n"
                          << "PidFile \"" << workFolder << "/tinyproxy.pid\"\n";
    // The -d option keeps tinyproxy in the foreground, so this pid is the proxy itself and can be
    // signalled and waited for.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(kProgram, kProgram, "-d", "-c", config.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    pid_ = pid;
    // At most 100 tries with pauses of 50 ms, about 5 seconds in all.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Accepts(port_)) {
            return;
        }
        int status = 0;
        // With WNOHANG the call returns 0 while the child runs. A match means it is already
        // reaped, so pid_ must be cleared or the destructor would signal a number that may belong
        // to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1; // it ended before it listened
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGTERM); // never came up: stop it and report so
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

TinyProxy::~TinyProxy()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::string TinyProxy::Address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

} // namespace gleanix::test
