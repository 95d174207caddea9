#include "platform/scene/detail/content_json.h"

#include <algorithm>
#include <cstdint>
#include <utility>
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

// Builds the tree from the parser's events while keeping the open objects and arrays, so the path
// of the place being read costs nothing until a fault asks for it, and the text is lexed once.
class StrictReader {
public:
    using string_t = Json::string_t;

    StrictReader(const std::string& text, const std::string& shownName) : text_(text), shownName_(shownName) {}

    Json& result() { return result_; }

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(std::int64_t v) { return value(v); }
    bool number_unsigned(std::uint64_t v) { return value(v); }
    bool number_float(double v, const string_t&) { return value(v); }
    bool string(string_t& v) { return value(v); }
    bool binary(Json::binary_t& v) { return value(Json::binary(v)); }

    bool start_object(std::size_t) {
        Json& made = place(Json::value_t::object);
        open_.push_back({&made, nullptr, nullptr, 0});
        return true;
    }
    bool key(string_t& name) {
        Open& object = open_.back();
        const auto [entry, added] = object.tree->get_ref<Json::object_t&>().emplace(name, nullptr);
        object.key = &entry->first;
        if (!added) throw ContentError(shownName_, path(), "the key '" + name + "' is given twice in this object");
        object.slot = &entry->second;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Json& made = place(Json::value_t::array);
        open_.push_back({&made, nullptr, nullptr, 0});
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
            countEntry();
            throw ContentError(shownName_, path(), reason + " (" + at + ")");
        }
        if (const auto cut = reason.find("syntax error"); cut != std::string::npos) reason = reason.substr(cut);
        throw ContentError(shownName_, at, "not valid JSON: " + reason);
    }

private:
    struct Open {
        Json* tree;               // the object or array being filled
        const string_t* key;      // object: the key being read
        Json* slot;               // object: where that key's value goes
        std::size_t entries;      // array: entries begun so far
    };

    void countEntry() {
        if (!open_.empty() && !open_.back().tree->is_object()) ++open_.back().entries;
    }

    // Puts a value where the parser is: the top, the next entry of an array, or the key just read.
    template <class Value>
    Json& place(Value&& v) {
        countEntry();
        if (open_.empty()) return result_ = Json(std::forward<Value>(v));
        Open& open = open_.back();
        if (open.tree->is_array()) return open.tree->emplace_back(std::forward<Value>(v));
        return *open.slot = Json(std::forward<Value>(v));
    }
    template <class Value>
    bool value(Value&& v) {
        place(std::forward<Value>(v));
        return true;
    }

    // "objects[2].components[0].mass", from the top of the file to the value being read.
    std::string path() const {
        std::string out;
        for (const Open& open : open_) {
            if (open.tree->is_object())
                out += (out.empty() ? "" : ".") + (open.key ? *open.key : string_t{});
            else
                out += "[" + std::to_string(open.entries == 0 ? 0 : open.entries - 1) + "]";
        }
        return out;
    }

    const std::string& text_;
    const std::string& shownName_;
    Json result_;
    std::vector<Open> open_;
};

}  // namespace

nlohmann::json parseContentJson(const std::string& text, const std::string& shownName) {
    StrictReader reader(text, shownName);
    Json::sax_parse(text, &reader, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    return std::move(reader.result());
}

}  // namespace redline
