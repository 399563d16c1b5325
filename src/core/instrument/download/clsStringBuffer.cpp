/*
 * Collects bytes in an over-allocated array, with used_ marking where the next append writes.
 */
#include "core/instrument/download/clsStringBuffer.h"

#include <cmath>

void clsStringBuffer::append(const QByteArray& text)
{
    const int length = static_cast<int>(text.size());
    if (length == 0)
        return;
    // The growth covers the new text: 255 bytes add 15000, while 22500 give 2.5, rounded to 2,
    // adding 30000.
    if (used_ + length >= buffer_.size()) {
        // N = length / 15000 + 1, rounded to the nearest integer with halves to even.
        const double n = std::nearbyint(static_cast<double>(length) / 15000.0 + 1.0);
        buffer_.append(QByteArray(static_cast<int>(n) * 15000, '\0'));
    }
    std::copy(text.begin(), text.end(), buffer_.begin() + used_);
    used_ += length;
}

void clsStringBuffer::initialise()
{
    buffer_.clear();
    used_ = 0;
}
