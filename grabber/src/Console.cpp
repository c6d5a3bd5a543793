#include "Console.h"

#include <cerrno>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace gleanix {

void PrintLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

void WaitForKey()
{
    std::fflush(stdout);
    if (!::isatty(STDIN_FILENO)) {
        return;
    }
    termios saved {};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        return;
    }
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        return;
    }
    // A function or arrow key sends several bytes at once; take them all so
    // none of them reaches the shell after gleanix has ended.
    char key[16];
    ssize_t got = 0;
    do {
        got = ::read(STDIN_FILENO, key, sizeof key);
    } while (got < 0 && errno == EINTR);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

} // namespace gleanix
