#pragma once
// Bad content: names the file, the place inside it (a JSON path such as
// "objects[3].components[0].maxRPM") and what is wrong. Whatever raised it has changed nothing.
#include <stdexcept>
#include <string>

namespace redline {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string where, std::string reason)
        : std::runtime_error(file + ": " + (where.empty() ? "" : where + ": ") + reason),
          file_(std::move(file)), where_(std::move(where)), reason_(std::move(reason)) {}

    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string where_;
    std::string reason_;
};

}  // namespace redline
