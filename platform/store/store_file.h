#pragma once
// The store's database file as a file: how to name it to SQLite, whether it is cut short, and how
// a damaged one is moved aside. Nothing here reads the database itself.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace redline::storeFile {

// A "file:" URI for `file` with `query` (e.g. "mode=ro"); every byte of the path that could end or
// change the URI is percent-encoded, so a data directory named by the player opens that directory.
std::string uri(const std::filesystem::path& file, std::string_view query);

// Why the file cannot hold a whole store, judged from its first bytes and its length against its
// header; nothing when it starts as a store does and is as long as its header says.
std::optional<std::string> notWhole(const std::filesystem::path& file);

// Whether this program may write the file (when it exists) and the folder it lies in.
bool writable(const std::filesystem::path& file);

struct MovedAside {
    std::filesystem::path to;  // empty when the file could not be moved
    std::string error;         // why not, when not
};

// Moves a damaged file and its journals aside under a name with the time, so nothing of it is lost.
// Either all of them move or none does: a fresh store must not meet an old journal.
MovedAside moveAside(const std::filesystem::path& file);

}  // namespace redline::storeFile
