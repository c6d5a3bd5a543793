#pragma once

// Stands by a FIFO while code that must never wait on it runs. Should that
// code get stuck on the FIFO (in open or read), nothing it does comes back;
// once no call has come back for a long while the watchdog opens the FIFO's
// writing end, which frees the stuck reader, and counts a rescue. A test that
// checks rescues() then fails with a message instead of hanging until CTest
// gives up on it.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QFile>
#include <QString>

namespace pictorn::testing {

class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& fifo)
        : fifo_(QFile::encodeName(fifo))
        , thread_([this] { watch(); })
    {
    }

    ~FifoWatchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // One watched call came back.
    void returned()
    {
        const std::lock_guard lock(mutex_);
        ++returns_;
    }

    // How often a watched call had to be freed from the FIFO.
    int rescues() const
    {
        const std::lock_guard lock(mutex_);
        return rescues_;
    }

private:
    // No rescue while calls keep coming back within this long: code that does
    // not wait on the FIFO opens it for an instant at most.
    static constexpr std::chrono::seconds Stuck { 5 };

    void watch()
    {
        std::unique_lock lock(mutex_);
        int seen = returns_;
        while (!stopping_) {
            if (wake_.wait_for(lock, Stuck, [this] { return stopping_; }))
                return;
            if (returns_ != seen) {
                seen = returns_;
                continue;
            }
            // Opening the writing end succeeds only while someone reads; the
            // reader then sees the end of the stream and returns.
            const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                ++rescues_;
            }
        }
    }

    const QByteArray fifo_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int returns_ = 0;
    int rescues_ = 0;
    std::thread thread_; // last: it starts once everything it reads is set
};

} // namespace pictorn::testing
