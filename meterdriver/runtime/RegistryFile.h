// The per-user registry in memory: keys under "HKEY_CURRENT_USER\Software\Classes" with their values, read
// from and written as the text of a REGEDIT4 export.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace comlite {

class RegistryFile {
public:
    static constexpr std::string_view Root = "HKEY_CURRENT_USER\\Software\\Classes";

    struct Value {
        std::string Name; // "" for the key's default value ("@")
        // The value as written after "=": "\"text\"" (escaped), "dword:0000002a", "hex:01,02" or "-" in a change
        // set, so that kinds this runtime does not use still survive a rewrite unchanged.
        std::string Data;
    };
    struct Key {
        std::string Path;
        bool Remove = false; // "[-PATH]" in a change set
        std::vector<Value> Values;
    };

    // Reads REGEDIT4 text. Returns nothing on malformed text and says where in *error.
    static std::optional<RegistryFile> Parse(std::string_view text, std::string* error = nullptr);
    std::string Serialise() const;

    // Applies a change set (a parsed text with "[-KEY]" and "name"=- entries): removes keys with everything
    // below them, creates keys with their parents, sets and removes values.
    void Merge(const RegistryFile& changes);

    const Key* FindKey(std::string_view path) const;
    // A string value, unescaped; nothing when the key, the value or its string kind is missing.
    std::optional<std::string> GetString(std::string_view path, std::string_view name) const;
    std::vector<const Key*> Keys() const;

    // The quoted, escaped form of a text; nothing for a text that cannot be written in REGEDIT4 (line ends,
    // control characters).
    static std::optional<std::string> Quote(std::string_view text);

private:
    struct PathLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, Key, PathLess> keys_;
    // Keys in the order a change set names them (removals and creations must run in that order).
    std::vector<Key> changes_;
};

} // namespace comlite
