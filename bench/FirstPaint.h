#pragma once
// The start-up benchmark's children: the time from the parent's start of the child to the end of the first
// paint of the watched window. The parent passes its monotonic clock at the start in TREMORA_BENCH_STARTED_NS;
// the child prints the nanoseconds since then and ends at once.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace bench {

inline long long MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Watches every widget's paint events; once a window that `isWatched` accepts has been painted, prints the
// time and leaves the process (no clean-up: its cost is not part of start-up).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<bool(QWidget&)> isWatched) : isWatched_(std::move(isWatched)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window() && isWatched_(*widget->window())) {
                seen_ = true;
                // After this paint and the rest of the window's paints of the same update.
                QTimer::singleShot(0, [] {
                    const long long started = qEnvironmentVariable("TREMORA_BENCH_STARTED_NS").toLongLong();
                    std::printf("%lld\n", MonotonicNs() - started);
                    std::fflush(stdout);
                    ::_exit(0);
                });
            }
        }
        return false;
    }

private:
    std::function<bool(QWidget&)> isWatched_;
    bool seen_ = false;
};

}  // namespace bench
