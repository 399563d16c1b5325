/*
 * Supplies the current time through an interface: SystemClock asks the system on each call, while
 * FixedClock repeats the time it was given until Set changes it.
 */
#pragma once
#include <QDateTime>

// The one source of "now", replaceable in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime Now() const override { return now_; }
    void Set(const QDateTime& now) { now_ = now; }

private:
    QDateTime now_;
};
