#pragma once
// What the benchmarks share: a Prompter that answers nothing, processor time, the number of runs asked for,
// and the best and middle of several runs.
#include "core/app/Prompter.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// Messages go to the error stream (a benchmark that shows one has gone wrong); questions are cancelled.
class QuietPrompter : public Prompter {
public:
    explicit QuietPrompter(bool echo = true) : Echo(echo) {}

    void ShowMessage(const QString& text, const QString&, Icon) override
    {
        ++Messages;
        Last = text;
        MessageAt = Clock.isValid() ? Clock.nsecsElapsed() : 0;
        if (Echo)
            QTextStream(stderr) << text << Qt::endl;
    }
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return Answer::Cancel; }
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> FolderName(const QString&, const QString&) override { return {}; }

    bool Echo = true;
    int Messages = 0;
    QString Last;
    // When started, MessageAt is the time of the last message on it, in nanoseconds.
    QElapsedTimer Clock;
    qint64 MessageAt = 0;
};

inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The N of "--runs N" among the program's arguments (at least 1), or `fallback`.
inline int RunsOption(const QStringList& args, int fallback)
{
    if (const auto i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size())
        return std::max(1, args[i + 1].toInt());
    return fallback;
}

struct Spread {
    double Best = 0;
    double Median = 0;
};

inline Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

inline QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// "best / median" of a spread.
inline QString Pair(const Spread& s, int decimals)
{
    return Fixed(s.Best, decimals) + QStringLiteral(" / ") + Fixed(s.Median, decimals);
}

// The ratio line of a figure against its limit: "best / median (target <= limit)" and whether it is met.
inline QString Verdict(const Spread& ratio, double limit)
{
    return Pair(ratio, 3) + QStringLiteral(" (target <= ") + QString::number(limit) + QStringLiteral(")") +
           (ratio.Median <= limit ? QStringLiteral("  met") : QStringLiteral("  NOT MET"));
}

}  // namespace bench
