/*
 * Handles the store's database file from the outside: builds its URI, weighs its header against
 * its length, tests permissions and renames it out of the way. The four public functions neither
 * call one another nor keep state, so their order is the caller's choice. Filesystem calls take an
 * error_code, so their failures come back as a returned value instead of an exception.
 */
#include "platform/store/store_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace redline::storeFile {
namespace {

// The database header: 100 bytes, starting with this text and its terminating zero, with a big-endian
// page size at 16 (1 meaning 65536) and page count at 28.
constexpr std::size_t kHeaderBytes = 100;
// The explicit length counts the literal's terminating zero as the sixteenth character; without it
// the view would end at 15.
constexpr std::string_view kMagic{"SQLite format 3", 16};

std::uint32_t bigEndian(const unsigned char* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

constexpr std::array<const char*, 2> kJournalSuffixes = {"-wal", "-shm"};

}  // namespace

std::string uri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (const char byte : file.string()) {
        // Unsigned, so that the shift below yields an index from 0 to 15 even for bytes above 127:
        // a space becomes %20, the byte 0xE9 becomes %E9.
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += byte;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    if (!query.empty()) out.append("?").append(query);
    return out;
}

std::optional<std::string> notWhole(const std::filesystem::path& file) {
    std::error_code error;
    const auto length = std::filesystem::file_size(file, error);
    if (error || length == 0) return std::nullopt;  // an empty file is an empty store
    std::array<unsigned char, kHeaderBytes> header{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    // Compares only the bytes that were read. A truncated but matching start thus gets the "too
    // short" answer below, and a file that cannot be read at all compares equal here and ends as
    // nullopt, not as damage.
    const std::string_view start(reinterpret_cast<const char*>(header.data()), std::min(got, kMagic.size()));
    if (start != kMagic.substr(0, start.size())) return "it is not a store file";
    if (length < kHeaderBytes)
        return "the file is too short to be a store (" + std::to_string(length) + " bytes)";
    if (got < kHeaderBytes) return std::nullopt;
    const std::uint32_t pageSize = bigEndian(&header[16], 2) == 1 ? 65536 : bigEndian(&header[16], 2);
    // Widened before multiplying, since 65536-byte pages times 65536 pages already overflows 32
    // bits. A file longer than this product is accepted.
    const std::uint64_t promised = std::uint64_t{pageSize} * bigEndian(&header[28], 4);
    if (promised <= length) return std::nullopt;
    return "the file is cut short: " + std::to_string(length) + " of the " + std::to_string(promised) +
           " bytes its header gives";
}

bool writable(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file, error) && ::access(file.c_str(), W_OK) != 0) return false;
    // The folder counts too, because SQLite creates its journals beside the database.
    return ::access(file.parent_path().c_str(), W_OK) == 0;
}

MovedAside moveAside(const std::filesystem::path& file) {
    const std::filesystem::path kept = file.string() + ".corrupt-" + timestamp();
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    // Puts back what has moved, newest first. Errors are dropped, so the caller still reports the
    // rename that failed.
    const auto undo = [&moved] {
        std::error_code ignored;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) std::filesystem::rename(it->second, it->first, ignored);
    };
    std::error_code error;
    std::filesystem::rename(file, kept, error);
    if (error) return {{}, error.message()};
    moved.emplace_back(file, kept);
    for (const char* suffix : kJournalSuffixes) {
        const std::filesystem::path journal = file.string() + suffix;
        if (!std::filesystem::exists(journal, error)) continue;
        // The suffix goes after the new name, because SQLite finds a journal by the database's
        // name plus suffix; the kept set still belongs together.
        const std::filesystem::path to = kept.string() + suffix;
        std::filesystem::rename(journal, to, error);
        if (error) {
            undo();
            return {{}, "its journal " + journal.string() + ": " + error.message()};
        }
        moved.emplace_back(journal, to);
    }
    return {kept, {}};
}

}  // namespace redline::storeFile
