#include "platform/scene/content_json.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/content_error.h"

namespace redline {

using Json = nlohmann::json;

namespace {

// The line and column an editor shows for a byte offset.
std::string lineAndColumn(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    const std::size_t lineStart = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
    const std::size_t column = offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Walks the parser's events, keeping only the open objects and arrays, so the path of the place
// being read costs nothing until a fault asks for it.
class StrictReader {
public:
    using string_t = Json::string_t;

    StrictReader(const std::string& text, const std::string& shownName) : text_(text), shownName_(shownName) {}

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(std::int64_t) { return value(); }
    bool number_unsigned(std::uint64_t) { return value(); }
    bool number_float(double, const string_t&) { return value(); }
    bool string(string_t&) { return value(); }
    bool binary(Json::binary_t&) { return value(); }

    bool start_object(std::size_t) {
        value();
        open_.push_back({true, {}, 0, {}});
        return true;
    }
    bool key(string_t& name) {
        Open& object = open_.back();
        object.key = name;
        if (!object.keys.insert(name).second)
            throw ContentError(shownName_, path(), "the key '" + name + "' is given twice in this object");
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        value();
        open_.push_back({false, {}, 0, {}});
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t offset, const std::string&, const nlohmann::detail::exception& error) {
        std::string reason = error.what();
        if (const auto cut = reason.find("] "); cut != std::string::npos) reason = reason.substr(cut + 2);
        const std::string at = lineAndColumn(text_, offset > 0 ? offset - 1 : 0);
        // A number beyond the range of a double fails where its value would go.
        if (dynamic_cast<const Json::out_of_range*>(&error)) {
            value();
            throw ContentError(shownName_, path(), reason + " (" + at + ")");
        }
        if (const auto cut = reason.find("syntax error"); cut != std::string::npos) reason = reason.substr(cut);
        throw ContentError(shownName_, at, "not valid JSON: " + reason);
    }

private:
    struct Open {
        bool isObject;
        string_t key;             // object: the key being read
        std::size_t entries;      // array: entries begun so far
        std::set<string_t> keys;  // object: keys seen so far
    };

    bool value() {
        if (!open_.empty() && !open_.back().isObject) ++open_.back().entries;
        return true;
    }

    // "objects[2].components[0].mass", from the top of the file to the value being read.
    std::string path() const {
        std::string out;
        for (const Open& open : open_) {
            if (open.isObject)
                out += (out.empty() ? "" : ".") + open.key;
            else
                out += "[" + std::to_string(open.entries == 0 ? 0 : open.entries - 1) + "]";
        }
        return out;
    }

    const std::string& text_;
    const std::string& shownName_;
    std::vector<Open> open_;
};

}  // namespace

void checkContentJson(const std::string& text, const std::string& shownName) {
    StrictReader reader(text, shownName);
    Json::sax_parse(text, &reader, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
}

}  // namespace redline
