/*
 * Joins the parts of a refusal into one message and keeps each part for callers to read
 * separately.
 */
#include "platform/input/input_file_error.h"

namespace redline {
namespace {

std::string describe(const std::filesystem::path& file, const std::string& jsonPath, const std::string& reason) {
    std::string text = file.string() + ": ";
    if (!jsonPath.empty()) text += jsonPath + ": ";
    return text + reason;
}

}  // namespace

// The base is built before the members, so describe() reads the parameters before they are moved
// from.
InputFileError::InputFileError(std::filesystem::path file, std::string jsonPath, std::string reason)
    : std::runtime_error(describe(file, jsonPath, reason)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      reason_(std::move(reason)) {}

}  // namespace redline
