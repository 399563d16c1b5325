/*
 * Appends text to a log file while one is open, and does nothing otherwise. Entry and Bytes build
 * their whole text first and pass it to Write, which flushes after each piece so that the file is
 * current between calls.
 */
#include "TraceLog.h"

#include <cstdio>
#include <ctime>

namespace garnock {

void TraceLog::Open(const std::string& path)
{
    if (out_.is_open())
        out_.close();
    out_.clear();
    out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
}

void TraceLog::Write(std::string_view text)
{
    if (!out_.is_open())
        return;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
}

void TraceLog::Entry(std::string_view label)
{
    if (!out_.is_open())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[64] = "";
    // If the time cannot be formatted, the stamp is only a line break, so the entry still ends its
    // line.
    if (!::localtime_r(&now, &local) || !::asctime_r(&local, stamp))
        stamp[0] = '\n', stamp[1] = '\0';
    std::string line = "\n";
    line += label;
    line += ' ';
    line += stamp;
    Write(line);
}

void TraceLog::Bytes(const uint8_t* bytes, std::size_t count)
{
    if (!out_.is_open())
        return;
    std::string text;
    char one[8];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(one, sizeof one, "%X ", static_cast<unsigned>(bytes[i]));
        text += one;
    }
    Write(text);
}

} // namespace garnock
