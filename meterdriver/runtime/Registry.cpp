// The per-user registry file: ${XDG_DATA_HOME:-$HOME/.local/share}/com-registry/user.reg.
// Changes are made under an exclusive lock on a file beside it, and the new text is written to a temporary
// file that is renamed over the old one, so a reader sees either the old or the new registry, and two
// registrations at the same time both land. A file the user made read-only is left as it is; a symbolic link
// there stays, and the file it names is replaced the same way in its own folder, keeping its permissions. Every
// failure leaves an error object that says what failed.
#include "RegistryFile.h"
#include "comlite/ComBase.h"
#include "comlite/Utf.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace comlite {
HRESULT ReportError(HRESULT hr, const std::string& description);
}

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
std::optional<std::string> ReadAll(const std::string& path, int* error = nullptr)
{
    // Not blocking, so a FIFO or a device put there is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (error)
        *error = errno;
    if (fd < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = EINVAL;
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = errno;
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

// Syncs a folder, so that a rename made in it outlasts a power cut.
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes the text to a temporary file in the target's own folder and renames it over the target, so a kill or a
// full disk leaves either the old or the new file, never a cut one. The file keeps its permissions (`mode`, or
// 0600 for a new one).
bool WriteReplacing(const std::string& target, const std::string& text, mode_t mode)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash ? slash : 1);
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = ::fchmod(fd, mode & 07777) == 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        // The caller reports the failure's errno, not the clean-up's.
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return SyncFolder(folder);
}

HRESULT Fail(HRESULT hr, const std::string& description) { return comlite::ReportError(hr, description); }

std::string ErrnoText(int error) { return std::strerror(error); }

std::optional<comlite::RegistryFile> ReadRegistry()
{
    const auto folder = RegistryFolder();
    if (!folder)
        return std::nullopt;
    const std::string path = *folder + "/user.reg";
    int error = 0;
    const auto text = ReadAll(path, &error);
    // A registry that cannot be read is not a class that is not registered: the caller is told which.
    if (!text) {
        comlite::ReportError(REGDB_E_INVALIDVALUE, "cannot read the registry file " + path + ": " + ErrnoText(error));
        return std::nullopt;
    }
    std::string malformed;
    auto file = comlite::RegistryFile::Parse(*text, &malformed);
    if (!file)
        comlite::ReportError(REGDB_E_INVALIDVALUE, "the registry file " + path + " is malformed (" + malformed + ")");
    return file;
}

} // namespace

namespace comlite {

// Leaves an error object with the description for the caller and returns hr.
HRESULT ReportError(HRESULT hr, const std::string& description)
{
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        const std::u16string text = comlite::ToUtf16(description);
        const std::u16string source = u"comlite registry";
        create->SetSource(const_cast<LPOLESTR>(source.c_str()));
        create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    return hr;
}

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
    SetErrorInfo(0, nullptr);
    if (!regText)
        return Fail(E_INVALIDARG, "no registration text was given");
    std::string malformed;
    const auto changes = comlite::RegistryFile::Parse(regText, &malformed);
    if (!changes)
        return Fail(E_INVALIDARG, "the registration text is malformed: " + malformed);
    const auto folder = RegistryFolder();
    if (!folder)
        return Fail(REGDB_E_WRITEREGDB, "no registry folder: neither XDG_DATA_HOME nor HOME is an absolute path");
    if (!MakeFolders(*folder)) {
        const int error = errno;
        return Fail(REGDB_E_WRITEREGDB, "cannot make the registry folder " + *folder + ": " + ErrnoText(error));
    }
    const std::string path = *folder + "/user.reg";
    const std::string lockPath = *folder + "/user.reg.lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        const int error = errno;
        return Fail(REGDB_E_WRITEREGDB, "cannot open the registry's lock file " + lockPath + ": " + ErrnoText(error));
    }
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(lock);
            return Fail(REGDB_E_WRITEREGDB, "cannot lock the registry file " + lockPath + ": " + ErrnoText(error));
        }
    }
    HRESULT hr = S_OK;
    struct stat linkInfo {};
    struct stat info {};
    const bool exists = ::lstat(path.c_str(), &linkInfo) == 0;
    const bool isLink = exists && S_ISLNK(linkInfo.st_mode);
    const bool reachable = exists && ::stat(path.c_str(), &info) == 0;
    const int statError = errno;
    if (isLink && !reachable) {
        hr = Fail(REGDB_E_WRITEREGDB, "the registry file " + path + " is a symbolic link to nothing (" +
                                          ErrnoText(statError) + "); it was left unchanged");
    } else if (reachable && !S_ISREG(info.st_mode)) {
        hr = Fail(REGDB_E_WRITEREGDB, "the registry file " + path + " is not a regular file; it was left unchanged");
    } else if (reachable && ((info.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)) {
        // Read-only to its owner, or not writable by this user: the user has kept it from changing.
        hr = Fail(REGDB_E_WRITEREGDB, "cannot write the registry file " + path + ": it is read-only; it was left unchanged");
    } else {
        int readError = 0;
        const auto text = ReadAll(path, &readError);
        std::string malformedFile;
        // A file that cannot be read is left as it is rather than replaced by the changes alone.
        auto file = text ? comlite::RegistryFile::Parse(*text, &malformedFile) : std::nullopt;
        if (!text) {
            hr = Fail(REGDB_E_INVALIDVALUE, "cannot read the registry file " + path + ": " + ErrnoText(readError) +
                                                "; it was left unchanged");
        } else if (!file) {
            hr = Fail(REGDB_E_INVALIDVALUE, "the registry file " + path + " is malformed (" + malformedFile +
                                                "); it was left unchanged");
        } else {
            file->Merge(*changes);
            // A link stays as it is: the file it names is replaced in that file's own folder.
            std::string target = path;
            if (isLink) {
                char* resolved = ::realpath(path.c_str(), nullptr);
                if (resolved) {
                    target = resolved;
                    std::free(resolved);
                }
            }
            const bool written = (!isLink || target != path) &&
                                 WriteReplacing(target, file->Serialise(), exists ? info.st_mode : S_IRUSR | S_IWUSR);
            const int writeError = errno;
            if (!written)
                hr = Fail(REGDB_E_WRITEREGDB, "cannot write the registry file " + path + ": " + ErrnoText(writeError));
        }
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
