#include "platform/store/key_value_store.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <unordered_map>
#include <variant>

#include <sqlite3.h>

#include "platform/core/log.h"

namespace redline {
namespace {

using Value = std::variant<std::int32_t, std::string>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// How long a store held by another running game is waited for before giving up on saving.
constexpr int kLockWaitMilliseconds = 3000;

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

bool isCorruption(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

}  // namespace

struct KeyValueStore::State {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache;
    bool healthy = true;
    std::string lastError;

    ~State() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        upsert = nullptr;
        sqlite3_close(db);
        db = nullptr;
    }

    void report(LogLevel level, std::string message) {
        Log::write(level, "store: " + message);
        lastError = std::move(message);
    }

    // Opens the file and reads every entry into the cache; returns the SQLite result code.
    int openAndRead() {
        int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) return code;
        sqlite3_busy_timeout(db, kLockWaitMilliseconds);
        // WAL with FULL sync: each write is its own transaction, synced before the call returns, so a
        // kill (or a power cut) after a write never takes it back. The store is held exclusively while
        // open: reads come from the cache, so a second game writing the same file would silently undo
        // this one's progress; it waits, then runs from memory instead.
        const char* setup =
            "PRAGMA locking_mode=EXCLUSIVE;"
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;"
            "BEGIN EXCLUSIVE;"
            "CREATE TABLE IF NOT EXISTS entries("
            "  key TEXT PRIMARY KEY NOT NULL, integer_value INTEGER, text_value TEXT) WITHOUT ROWID;"
            "COMMIT;";
        code = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return code;
        code = checkIntegrity();
        if (code != SQLITE_OK) return code;
        sqlite3_stmt* select = nullptr;
        code = sqlite3_prepare_v2(db, "SELECT key, integer_value, text_value FROM entries", -1, &select, nullptr);
        if (code != SQLITE_OK) return code;
        while ((code = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
                cache[name] = static_cast<std::int32_t>(sqlite3_column_int64(select, 1));
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                cache[name] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
            }
        }
        sqlite3_finalize(select);
        if (code != SQLITE_DONE) return code;
        return sqlite3_prepare_v2(db,
                                  "INSERT INTO entries(key, integer_value, text_value) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET integer_value = excluded.integer_value, "
                                  "text_value = excluded.text_value",
                                  -1, &upsert, nullptr);
    }

    int checkIntegrity() {
        sqlite3_stmt* check = nullptr;
        int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (code != SQLITE_OK) return code;
        code = sqlite3_step(check);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const bool ok = code == SQLITE_ROW && verdict && std::string_view(verdict) == "ok";
        sqlite3_finalize(check);
        if (code != SQLITE_ROW) return code;
        return ok ? SQLITE_OK : SQLITE_CORRUPT;
    }

    std::string message(int code) const {
        return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code));
    }

    // Moves a damaged file (and its journal) aside, so nothing of it is lost and a fresh store can start.
    std::filesystem::path keepAside() {
        const std::filesystem::path kept = file.string() + ".corrupt-" + timestamp();
        std::error_code ignored;
        std::filesystem::rename(file, kept, ignored);
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::rename(file.string() + suffix, kept.string() + suffix, ignored);
        return kept;
    }

    void write(std::string_view key, const Value& value) {
        cache.insert_or_assign(std::string(key), value);
        if (!upsert) return;
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const auto* integer = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int64(upsert, 2, *integer);
            sqlite3_bind_null(upsert, 3);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_null(upsert, 2);
            sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        const int code = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (code != SQLITE_DONE) {
            healthy = false;
            report(LogLevel::Error, "could not save '" + std::string(key) + "' to " + file.string() + " (" +
                                        message(code) + "); the game keeps it until it ends");
        }
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<State> state) : state_(std::move(state)) {}

KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<State>()));
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& directory) {
    auto state = std::make_unique<State>();
    state->file = directory / kFileName;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        state->healthy = false;
        state->report(LogLevel::Error, "cannot create the data directory " + directory.string() + " (" +
                                           error.message() + "); progress will not be saved");
        state->file.clear();
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(state)));
    }

    int code = state->openAndRead();
    if (isCorruption(code)) {
        const std::string reason = state->message(code);
        state->close();
        state->cache.clear();
        const auto kept = state->keepAside();
        state->report(LogLevel::Warning, state->file.string() + " is damaged (" + reason + "); kept it as " +
                                             kept.string() + " and started a fresh store");
        code = state->openAndRead();
    }
    if (code != SQLITE_OK) {
        const bool locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        const std::string reason = state->message(code);
        state->close();
        state->healthy = false;
        state->report(LogLevel::Error,
                      state->file.string() +
                          (locked ? " is in use by another running game" : " cannot be opened (" + reason + ")") +
                          "; progress will not be saved this time");
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(state)));
}

std::int32_t KeyValueStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = state_->cache.find(key);
    if (found == state_->cache.end()) return defaultValue;
    const auto* integer = std::get_if<std::int32_t>(&found->second);
    return integer ? *integer : defaultValue;
}

std::string KeyValueStore::getString(std::string_view key) const {
    const auto found = state_->cache.find(key);
    if (found == state_->cache.end()) return {};
    const auto* text = std::get_if<std::string>(&found->second);
    return text ? *text : std::string();
}

void KeyValueStore::setInt(std::string_view key, std::int32_t value) { state_->write(key, value); }

void KeyValueStore::setString(std::string_view key, std::string_view value) { state_->write(key, std::string(value)); }

std::vector<StoreEntry> KeyValueStore::entries() const {
    std::vector<StoreEntry> all;
    for (const auto& [key, value] : state_->cache) {
        StoreEntry entry{key, std::holds_alternative<std::int32_t>(value), 0, {}};
        if (entry.isInteger)
            entry.integer = std::get<std::int32_t>(value);
        else
            entry.text = std::get<std::string>(value);
        all.push_back(std::move(entry));
    }
    std::sort(all.begin(), all.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return all;
}

bool KeyValueStore::healthy() const { return state_->healthy; }

const std::string& KeyValueStore::lastError() const { return state_->lastError; }

const std::filesystem::path& KeyValueStore::file() const { return state_->file; }

void KeyValueStore::limitFileSize(int pages) {
    if (!state_->db) return;
    const std::string pragma = "PRAGMA max_page_count=" + std::to_string(pages);
    sqlite3_exec(state_->db, pragma.c_str(), nullptr, nullptr, nullptr);
}

std::filesystem::path defaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "redline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "redline";
    return std::filesystem::current_path() / "redline-data";
}

}  // namespace redline
