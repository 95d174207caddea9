#pragma once
// A refused input file (bindings or timeline): which file, where in its JSON, and why.
// what() reads "file: jsonPath: reason", e.g. "input.json: axes[1].gravity: must be at least 0".
#include <filesystem>
#include <stdexcept>
#include <string>

namespace redline {

class InputFileError : public std::runtime_error {
public:
    InputFileError(std::filesystem::path file, std::string jsonPath, std::string reason);

    const std::filesystem::path& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }  // empty for the whole file
    const std::string& reason() const { return reason_; }

private:
    std::filesystem::path file_;
    std::string jsonPath_;
    std::string reason_;
};

}  // namespace redline
