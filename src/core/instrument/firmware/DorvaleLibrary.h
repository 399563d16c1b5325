#pragma once
#include <QLibrary>
#include <QString>
#include <cstdint>

// The flasher library libdorvale.so, loaded by name when it is first needed. Each conversion takes the path of
// the downloaded image and the path of the output to write, and returns the library's 32-bit result.
class DorvaleLibrary {
public:
    // path: the library file to load; empty for libdorvale.so beside the program, then the system's search.
    explicit DorvaleLibrary(QString path = {}) : path_(std::move(path)) {}

    // Loads the library and finds both entry points; false with a reason in error.
    bool Load(QString& error);
    bool IsLoaded() const { return writeFunction_ && writeTrevan_; }

    // Family-A and family-B conversions; the library must be loaded.
    std::int32_t WriteFileFunction(const QString& input, const QString& output) const;
    std::int32_t WriteFileTrevan(const QString& input, const QString& output) const;

private:
    using Entry = std::int32_t (*)(const char*, const char*);

    QString path_;
    QLibrary library_;
    Entry writeFunction_ = nullptr;
    Entry writeTrevan_ = nullptr;
};
