/*
 * Loads input files and reads JSON objects field by field, turning what it refuses into an
 * InputFileError. The typed readers reach a field through find(), which notes the key in taken_;
 * finish() then compares the object's keys with that set. A reader that bypassed find() would make
 * its own field count as unknown.
 */
#include "platform/input/detail/json_object.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace redline::detail {

std::string readInputFile(const std::filesystem::path& file) {
    // Binary mode passes the bytes on without newline translation. An empty file gives an empty
    // string, which parseInputJson then refuses.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputFileError(file, "", "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw InputFileError(file, "", "cannot be read");
    return text.str();
}

Json parseInputJson(std::string_view text, const std::filesystem::path& source) {
    try {
        // The arguments after the text mean no callback, throw on a syntax error, and skip
        // comments.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& error) {
        // The library's message already says line, column and what it expected.
        std::string reason = error.what();
        // Cuts the library's bracketed exception id in front of "parse error"; a message without
        // those words is kept whole.
        const auto start = reason.find("parse error");
        throw InputFileError(source, "", start == std::string::npos ? reason : reason.substr(start));
    }
}

// The root has an empty path, so its fields get no leading dot: "axes", but "axes[0].name" further
// down.
std::string childPath(const std::string& parent, std::string_view key) {
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

std::string indexPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// Only the path is owned; the value and the source are held by reference and must outlive this
// object.
JsonObject::JsonObject(const Json& value, std::string path, const std::filesystem::path& source)
    : value_(value), path_(std::move(path)), source_(source) {
    if (!value_.is_object()) throw InputFileError(source_, path_, "must be an object");
}

const Json* JsonObject::find(std::string_view key) {
    const auto found = value_.find(key);
    if (found == value_.end()) return nullptr;
    taken_.emplace(key);
    return &*found;
}

const Json& JsonObject::require(std::string_view key) {
    if (const Json* value = find(key)) return *value;
    fail(key, "is required");
}

const Json& JsonObject::array(std::string_view key) {
    const Json& value = require(key);
    if (!value.is_array()) fail(key, "must be an array");
    return value;
}

const Json* JsonObject::optionalArray(std::string_view key) {
    // Only a missing key counts as absent. An explicit null is present, so array() refuses it as
    // the wrong type.
    if (!has(key)) return nullptr;
    return &array(key);
}

std::string JsonObject::string(std::string_view key) {
    const Json& value = require(key);
    if (!value.is_string()) fail(key, "must be a string");
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) fail(key, "must not be empty");
    return text;
}

std::optional<double> JsonObject::optionalNumber(std::string_view key) {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_number()) fail(key, "must be a number");
    const double number = value->get<double>();
    // Every number read here ends up in a float or a time; keep conversions defined.
    if (!std::isfinite(number) || std::abs(number) > double{std::numeric_limits<float>::max()})
        fail(key, "is out of range");
    return number;
}

double JsonObject::number(std::string_view key) {
    // Refuses a missing key first, so the optional dereferenced below holds a number.
    require(key);
    return *optionalNumber(key);
}

std::optional<bool> JsonObject::optionalBool(std::string_view key) {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) fail(key, "must be true or false");
    return value->get<bool>();
}

void JsonObject::fail(std::string_view key, std::string reason) const {
    throw InputFileError(source_, pathOf(key), std::move(reason));
}

void JsonObject::finish() const {
    // Checks this object's own keys only; a nested object needs a JsonObject and a finish() of its
    // own.
    for (const auto& [key, unused] : value_.items())
        if (!taken_.contains(key)) fail(key, "unknown field");
}

}  // namespace redline::detail
