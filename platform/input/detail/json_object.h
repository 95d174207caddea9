#pragma once
// Reading input files: JSON with comments, each field checked, every refusal an InputFileError
// with the file, the JSON path and the reason. Included by this folder's .cpp files only.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/input/input_file_error.h"

namespace redline::detail {

using Json = nlohmann::json;

std::string readInputFile(const std::filesystem::path& file);
Json parseInputJson(std::string_view text, const std::filesystem::path& source);

std::string childPath(const std::string& parent, std::string_view key);
std::string indexPath(const std::string& parent, std::size_t index);

// Looks a name up in a catalogue (keyFromName, gamepadButtonFromName, ...); refuses an unknown one.
template <typename Enum>
using NameLookup = std::optional<Enum> (*)(std::string_view);

template <typename Enum>
Enum nameAt(const Json& value, const std::string& path, const std::filesystem::path& source,
            NameLookup<Enum> lookup, std::string_view what) {
    if (!value.is_string()) throw InputFileError(source, path, std::string(what) + " name must be a string");
    const auto& name = value.get_ref<const std::string&>();
    if (auto found = lookup(name)) return *found;
    throw InputFileError(source, path, "unknown " + std::string(what) + " '" + name + "'");
}

// One JSON object being read. Fields are taken by name; whatever was not taken when the reading
// is done is refused, so a misspelt field never passes silently.
class JsonObject {
public:
    JsonObject(const Json& value, std::string path, const std::filesystem::path& source);

    bool has(std::string_view key) const { return value_.contains(key); }
    // nullptr when absent
    const Json* find(std::string_view key);
    const Json& array(std::string_view key);  // required
    const Json* optionalArray(std::string_view key);
    std::string string(std::string_view key);  // required, not empty
    std::optional<double> optionalNumber(std::string_view key);
    double number(std::string_view key);
    std::optional<bool> optionalBool(std::string_view key);

    template <typename Enum>
    Enum name(std::string_view key, NameLookup<Enum> lookup, std::string_view what) {
        return nameAt(require(key), pathOf(key), source_, lookup, what);
    }

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view key) const { return childPath(path_, key); }
    const std::filesystem::path& source() const { return source_; }
    [[noreturn]] void fail(std::string_view key, std::string reason) const;
    // Refuses fields that nothing took.
    void finish() const;

private:
    const Json& require(std::string_view key);

    const Json& value_;
    std::string path_;
    const std::filesystem::path& source_;
    std::set<std::string, std::less<>> taken_;
};

}  // namespace redline::detail
