#pragma once
#include <QByteArray>

// A growable buffer that collects a log's body block by block without re-concatenating the whole text for
// every block: it grows in steps of 15000 characters.
class clsStringBuffer {
public:
    void append(const QByteArray& text);
    QByteArray getString() const { return buffer_.left(used_); }
    int getLength() const { return used_; }
    void initialise();
    // The buffer's allocated length (what it has grown to).
    int capacity() const { return static_cast<int>(buffer_.size()); }

private:
    QByteArray buffer_;
    int used_ = 0;
};
