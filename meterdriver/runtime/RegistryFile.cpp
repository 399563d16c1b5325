#include "RegistryFile.h"

#include <algorithm>
#include <cctype>

namespace comlite {

namespace {

// The cast matters: std::tolower is undefined for a negative char, which bytes above 0x7F are
// where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Compares byte by byte through Lower, as PathLess does, so the linear searches for values and the
// map of keys agree on which spellings are the same.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// A path below the root: no empty parts, no control characters.
bool ValidPath(std::string_view path)
{
    const std::string_view root = RegistryFile::Root;
    if (path.size() < root.size() || !EqualNoCase(path.substr(0, root.size()), root))
        return false;
    // The prefix must end at a part boundary: "...\Classes\A" passes, "...\ClassesA" does not. The
    // root alone passes too.
    if (path.size() > root.size() && path[root.size()] != '\\')
        return false;
    if (path.back() == '\\')
        return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // Rejecting control characters also keeps zero bytes out of paths, which PathLess relies
        // on when it ranks a backslash as zero.
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c == '\\' && i + 1 < path.size() && path[i + 1] == '\\')
            return false;
    }
    return true;
}

// Reads a quoted text starting at text[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return std::nullopt;
        if (c == '\\') {
            if (pos + 1 >= text.size() || (text[pos + 1] != '\\' && text[pos + 1] != '"'))
                return std::nullopt;
            ++pos;
        }
        out += text[pos];
    }
    return std::nullopt;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "hex:" or "hex(N):" followed by comma-separated byte pairs (possibly none).
bool ValidHex(std::string_view data)
{
    std::size_t pos = 3;
    if (data.substr(0, 3) != "hex")
        return false;
    if (pos < data.size() && data[pos] == '(') {
        const std::size_t close = data.find(')', pos);
        // The kind in parentheses needs one to eight hexadecimal digits: in "hex(2):" the brackets
        // are 2 apart, and 9 is the widest distance allowed.
        if (close == std::string_view::npos || close == pos + 1 || close - pos > 9)
            return false;
        for (std::size_t i = pos + 1; i < close; ++i)
            if (!IsHex(data[i]))
                return false;
        pos = close + 1;
    }
    if (pos >= data.size() || data[pos] != ':')
        return false;
    ++pos;
    if (pos == data.size())
        return true;
    for (;;) {
        // Each pass needs a full pair, so "hex:01,02" passes while "hex:1" and a trailing comma as
        // in "hex:01," fail.
        if (pos + 2 > data.size() || !IsHex(data[pos]) || !IsHex(data[pos + 1]))
            return false;
        pos += 2;
        if (pos == data.size())
            return true;
        if (data[pos] != ',')
            return false;
        ++pos;
    }
}

std::string_view TrimRight(std::string_view s)
{
    // Dropping the carriage return here lets text with CRLF line ends parse the same as text with
    // plain line feeds.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

std::string Parent(const std::string& path)
{
    const std::size_t cut = path.rfind('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool IsBelow(const std::string& path, const std::string& ancestor)
{
    // The backslash right after the ancestor's length is what keeps "A" from claiming "AB" as a
    // subkey; a path is not below itself.
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           EqualNoCase(std::string_view(path).substr(0, ancestor.size()), ancestor);
}

} // namespace

// Part by part, without regard to case, so a key sorts right before its subkeys.
bool RegistryFile::PathLess::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A backslash ranks lowest, so "Foo\Bar" comes before "Foo.1". In plain byte order the dot
        // would sort first and split Foo from its subkeys.
        const char ca = a[i] == '\\' ? '\0' : Lower(a[i]);
        const char cb = b[i] == '\\' ? '\0' : Lower(b[i]);
        if (ca != cb)
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    }
    return a.size() < b.size();
}

std::optional<std::string> RegistryFile::Quote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // The same characters ReadQuoted accepts, so that whatever was read can be written again.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return std::nullopt;
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

namespace {

// Sets a value of a key: replaces the value of the same name (in any case), or adds it.
void SetValue(std::vector<RegistryFile::Value>& values, const RegistryFile::Value& value)
{
    auto same = std::find_if(values.begin(), values.end(),
                             [&](const RegistryFile::Value& v) { return EqualNoCase(v.Name, value.Name); });
    if (same != values.end())
        *same = value;
    else
        values.push_back(value);
}

// One logical line from pos on into line (pos and lineNumber move past it); a hexadecimal value continues on
// the next line after a trailing backslash. The fault, or nullptr.
const char* ReadLogicalLine(std::string_view text, std::size_t& pos, std::size_t& lineNumber, std::string& line)
{
    line.clear();
    for (;;) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view part = TrimRight(text.substr(pos, end - pos));
        pos = end + (end < text.size() ? 1 : 0);
        ++lineNumber;
        if (!line.empty())
            part = TrimLeft(part);
        // Only a hexadecimal value continues on the next line.
        const bool continues =
            !part.empty() && part.back() == '\\' && (line + std::string(part)).find("=hex") != std::string::npos;
        if (!continues) {
            line.append(part);
            return nullptr;
        }
        part.remove_suffix(1);
        line.append(part);
        if (pos >= text.size())
            return "continued line at the end of the file";
    }
}

// "[PATH]" or "[-PATH]" into key. The fault, or nullptr.
const char* ParseKeyLine(std::string_view l, RegistryFile::Key& key)
{
    if (l.back() != ']')
        return "key line without ]";
    std::string_view path = l.substr(1, l.size() - 2);
    if (!path.empty() && path.front() == '-') {
        key.Remove = true;
        path.remove_prefix(1);
    }
    if (!ValidPath(path))
        return "key outside HKEY_CURRENT_USER\\Software\\Classes or with an empty part";
    key.Path = std::string(path);
    return nullptr;
}

// "name"=data or @=data into value, the data a quoted text, a dword, hexadecimal bytes or "-". The fault, or
// nullptr.
const char* ParseValueLine(std::string_view l, RegistryFile::Value& value)
{
    std::size_t p = 0;
    if (l.front() == '@') {
        p = 1;
    } else {
        const auto name = ReadQuoted(l, p);
        if (!name || name->empty())
            return "value name not quoted";
        value.Name = *name;
    }
    if (p >= l.size() || l[p] != '=')
        return "no = after the value name";
    std::string_view data = l.substr(p + 1);
    if (data.empty())
        return "no value after =";
    if (data.front() == '"') {
        std::size_t q = 0;
        if (!ReadQuoted(data, q) || q != data.size())
            return "malformed text value";
    } else if (data.substr(0, 6) == "dword:") {
        if (data.size() != 14 || !std::all_of(data.begin() + 6, data.end(), IsHex))
            return "malformed dword value";
    } else if (data != "-" && !ValidHex(data)) {
        return "unknown kind of value";
    }
    value.Data = std::string(data);
    return nullptr;
}

} // namespace

std::optional<RegistryFile> RegistryFile::Parse(std::string_view text, std::string* error)
{
    RegistryFile file;
    Key* current = nullptr;
    bool seenHeader = false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    auto fail = [&](const char* what) -> std::optional<RegistryFile> {
        if (error)
            *error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    std::string line;
    while (pos < text.size()) {
        if (const char* fault = ReadLogicalLine(text, pos, lineNumber, line))
            return fail(fault);
        std::string_view l = TrimLeft(line);
        if (l.empty() || l.front() == ';')
            continue;
        if (l.find('\0') != std::string_view::npos)
            return fail("zero byte");
        if (!seenHeader) {
            if (l != "REGEDIT4")
                return fail("the first line is not REGEDIT4");
            seenHeader = true;
            continue;
        }
        if (l.front() == '[') {
            Key key;
            if (const char* fault = ParseKeyLine(l, key))
                return fail(fault);
            file.changes_.push_back(key);
            current = key.Remove ? nullptr : &file.changes_.back();
            continue;
        }
        if (!current)
            return fail("value outside a key");
        Value value;
        if (const char* fault = ParseValueLine(l, value))
            return fail(fault);
        SetValue(current->Values, value);
    }
    if (!seenHeader && !text.empty())
        return fail("the first line is not REGEDIT4");
    // As a file (not a change set), the keys are the ones named; a key named twice has its values merged.
    for (const Key& change : file.changes_) {
        if (change.Remove)
            continue;
        Key& key = file.keys_[change.Path];
        if (key.Path.empty())
            key.Path = change.Path;
        for (const Value& v : change.Values)
            if (v.Data != "-")
                SetValue(key.Values, v);
    }
    return file;
}

void RegistryFile::Merge(const RegistryFile& changes)
{
    // Order matters: "[-A]" followed by "[A]" empties the key and creates it afresh, while the
    // reverse order leaves it removed.
    for (const Key& change : changes.changes_) {
        if (change.Remove) {
            // erase returns the next entry, so the iterator advances only when nothing was erased.
            for (auto it = keys_.begin(); it != keys_.end();) {
                if (EqualNoCase(it->first, change.Path) || IsBelow(it->first, change.Path))
                    it = keys_.erase(it);
                else
                    ++it;
            }
            continue;
        }
        // The key and its parents down from the root.
        for (std::string path = change.Path; path.size() > Root.size(); path = Parent(path)) {
            Key& key = keys_[path];
            if (key.Path.empty())
                key.Path = path;
        }
        Key& key = keys_[change.Path];
        for (const Value& v : change.Values) {
            auto same = std::find_if(key.Values.begin(), key.Values.end(),
                                     [&](const Value& w) { return EqualNoCase(w.Name, v.Name); });
            // Removing a value that is not there changes nothing.
            if (v.Data == "-") {
                if (same != key.Values.end())
                    key.Values.erase(same);
            } else if (same != key.Values.end()) {
                *same = v;
            } else {
                key.Values.push_back(v);
            }
        }
    }
}

std::string RegistryFile::Serialise() const
{
    std::string out = "REGEDIT4\n";
    for (const auto& [path, key] : keys_) {
        out += "\n[" + key.Path + "]\n";
        // The default value first, the others by name.
        std::vector<const Value*> values;
        for (const Value& v : key.Values)
            values.push_back(&v);
        // Sorting pointers leaves the stored order alone and makes the written order independent
        // of the order in which values were added.
        std::stable_sort(values.begin(), values.end(), [](const Value* a, const Value* b) {
            if (a->Name.empty() != b->Name.empty())
                return a->Name.empty();
            return PathLess{}(a->Name, b->Name);
        });
        for (const Value* v : values) {
            // Quote cannot come back empty-handed here, because names in keys_ were read by
            // ReadQuoted, which refuses the same characters.
            if (v->Name.empty())
                out += "@";
            else
                out += *Quote(v->Name);
            // Data goes out exactly as stored; a hexadecimal value that was continued over several
            // lines is now on one.
            out += "=" + v->Data + "\n";
        }
    }
    return out;
}

const RegistryFile::Key* RegistryFile::FindKey(std::string_view path) const
{
    // The pointer refers to a map node, so it holds until Merge removes that key or this object
    // goes away.
    const auto it = keys_.find(std::string(path));
    return it == keys_.end() ? nullptr : &it->second;
}

std::optional<std::string> RegistryFile::GetString(std::string_view path, std::string_view name) const
{
    const Key* key = FindKey(path);
    if (!key)
        return std::nullopt;
    for (const Value& v : key->Values) {
        if (!EqualNoCase(v.Name, name))
            continue;
        std::size_t pos = 0;
        // The first value with the name decides: a dword or hexadecimal one gives nothing instead
        // of its raw text.
        if (v.Data.empty() || v.Data.front() != '"')
            return std::nullopt;
        return ReadQuoted(v.Data, pos);
    }
    return std::nullopt;
}

// The pointers come in PathLess order, each key ahead of its subkeys, and last as long as those
// from FindKey.
std::vector<const RegistryFile::Key*> RegistryFile::Keys() const
{
    std::vector<const Key*> out;
    for (const auto& [path, key] : keys_)
        out.push_back(&key);
    return out;
}

} // namespace comlite
