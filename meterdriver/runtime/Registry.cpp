// The per-user registry file: ${XDG_DATA_HOME:-$HOME/.local/share}/com-registry/user.reg.
// Changes are made under an exclusive lock on a file beside it, and the new text is written to a temporary
// file that is renamed over the old one, so a reader sees either the old or the new registry, and two
// registrations at the same time both land.
#include "RegistryFile.h"
#include "comlite/ComBase.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::string> RegistryFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative XDG_DATA_HOME is invalid by the base directory rules and is ignored.
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return std::nullopt;
        base = std::string(home) + "/.local/share";
    }
    return base + "/com-registry";
}

bool MakeFolders(const std::string& path)
{
    for (std::size_t cut = 1; cut <= path.size(); ++cut) {
        if (cut < path.size() && path[cut] != '/')
            continue;
        const std::string part = path.substr(0, cut);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The whole file; an empty text when it does not exist yet, nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool WriteReplacing(const std::string& folder, const std::string& path, const std::string& text)
{
    std::string temporary = folder + "/user.reg.XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

std::optional<comlite::RegistryFile> ReadRegistry()
{
    const auto folder = RegistryFolder();
    if (!folder)
        return std::nullopt;
    const auto text = ReadAll(*folder + "/user.reg");
    if (!text)
        return std::nullopt;
    return comlite::RegistryFile::Parse(*text);
}

} // namespace

namespace comlite {

// Used by the creation functions of this runtime.
std::optional<std::string> RegistryString(const std::string& key, const std::string& name)
{
    const auto file = ReadRegistry();
    if (!file)
        return std::nullopt;
    return file->GetString(key, name);
}

} // namespace comlite

extern "C" HRESULT ComRegistryPath(char* buffer, uint32_t size)
{
    const auto folder = RegistryFolder();
    if (!folder)
        return E_FAIL;
    const std::string path = *folder + "/user.reg";
    if (!buffer || size < path.size() + 1)
        return E_NOT_SUFFICIENT_BUFFER;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return S_OK;
}

extern "C" HRESULT ComRegistryApply(const char* regText)
{
    if (!regText)
        return E_INVALIDARG;
    const auto changes = comlite::RegistryFile::Parse(regText);
    if (!changes)
        return E_INVALIDARG;
    const auto folder = RegistryFolder();
    if (!folder || !MakeFolders(*folder))
        return REGDB_E_WRITEREGDB;
    const std::string path = *folder + "/user.reg";
    const std::string lockPath = *folder + "/user.reg.lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return REGDB_E_WRITEREGDB;
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(lock);
            return REGDB_E_WRITEREGDB;
        }
    }
    HRESULT hr = S_OK;
    const auto text = ReadAll(path);
    // A file that cannot be read is left as it is rather than replaced by the changes alone.
    auto file = text ? comlite::RegistryFile::Parse(*text) : std::nullopt;
    if (!file) {
        hr = REGDB_E_INVALIDVALUE;
    } else {
        file->Merge(*changes);
        if (!WriteReplacing(*folder, path, file->Serialise()))
            hr = REGDB_E_WRITEREGDB;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return hr;
}

extern "C" HRESULT ComRegistryGetString(const char* key, const char* name, char* buffer, uint32_t* size)
{
    if (!key || !size)
        return E_INVALIDARG;
    const auto file = ReadRegistry();
    if (!file)
        return E_FAIL;
    const auto value = file->GetString(key, name ? name : "");
    if (!value)
        return REGDB_E_KEYMISSING;
    const uint32_t needed = static_cast<uint32_t>(value->size() + 1);
    const uint32_t available = *size;
    *size = needed;
    if (!buffer || available < needed)
        return E_NOT_SUFFICIENT_BUFFER;
    std::memcpy(buffer, value->c_str(), needed);
    return S_OK;
}
