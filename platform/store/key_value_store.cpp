#include "platform/store/key_value_store.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>
#include <variant>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/store_file.h"

namespace redline {
namespace {

using Value = std::variant<std::int32_t, std::string>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// How long a store held by another running game is waited for before giving up on saving.
constexpr int kLockWaitMilliseconds = 3000;

// How the file is opened: to read and write it, or, when that fails, only to read what it holds.
// An immutable read takes no lock at all, so it also reads a file that another program holds, but
// it sees only what has reached the file itself, not what still waits in the other's journal.
enum class Access { readWrite, readOnly, immutable };

bool isCorruption(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }
bool isLocked(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

const char* storageClassName(int type) {
    switch (type) {
        case SQLITE_FLOAT: return "a fractional number";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "raw bytes";
        default: return "something else";
    }
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

struct KeyValueStore::State {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache;
    bool healthy = true;
    std::string lastError;
    std::string unsavedNotice;  // for the player, until taken
    std::string damage;         // what the integrity check found, when it found something
    std::function<void(std::string_view)> writeObserver;

    int transactionDepth = 0;
    std::vector<std::string> transactionKeys;
    std::string transactionError;  // the first failure inside the open transaction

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

    // Saving has stopped: the log line for the developer, and one line kept for the player.
    void stopSaving(std::string message, std::string_view playerReason) {
        if (healthy) unsavedNotice = "Progress will not be saved this time: " + std::string(playerReason) + ".";
        healthy = false;
        report(LogLevel::Error, std::move(message));
    }

    int openFile(Access access) {
        switch (access) {
            case Access::readWrite:
                return sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            case Access::readOnly:
                return sqlite3_open_v2(storeFile::uri(file, "mode=ro").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                       nullptr);
            case Access::immutable:
                return sqlite3_open_v2(storeFile::uri(file, "immutable=1").c_str(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        }
        return SQLITE_MISUSE;
    }

    // Opens the file and reads every entry into the cache; returns the SQLite result code.
    int openAndRead(Access access) {
        int code = openFile(access);
        if (code != SQLITE_OK) return code;
        if (access == Access::readWrite) {
            sqlite3_busy_timeout(db, kLockWaitMilliseconds);
            // WAL with FULL sync: each write is its own transaction, synced before the call returns,
            // so a kill (or a power cut) after a write never takes it back. The store is held
            // exclusively while open: reads come from the cache, so a second game writing the same
            // file would silently undo this one's progress; it waits, then runs from memory instead.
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
            // A file the system lets us read but not write opens without complaint, read-only.
            if (sqlite3_db_readonly(db, "main") == 1) return SQLITE_READONLY;
        }
        code = checkIntegrity();
        if (code != SQLITE_OK) return code;
        code = readEntries();
        if (code != SQLITE_OK || access != Access::readWrite) return code;
        return sqlite3_prepare_v2(db,
                                  "INSERT INTO entries(key, integer_value, text_value) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET integer_value = excluded.integer_value, "
                                  "text_value = excluded.text_value",
                                  -1, &upsert, nullptr);
    }

    int readEntries() {
        sqlite3_stmt* select = nullptr;
        // A file only read may never have been given the table: it holds no entries then.
        int code = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'entries'", -1,
                                      &select, nullptr);
        if (code != SQLITE_OK) return code;
        code = sqlite3_step(select);
        sqlite3_finalize(select);
        if (code == SQLITE_DONE) return SQLITE_OK;
        if (code != SQLITE_ROW) return code;

        code = sqlite3_prepare_v2(db, "SELECT key, integer_value, text_value FROM entries", -1, &select, nullptr);
        if (code != SQLITE_OK) return code;
        while ((code = sqlite3_step(select)) == SQLITE_ROW) readEntry(select);
        sqlite3_finalize(select);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // An integer column holding what no game wrote (a fraction, text, a value beyond 32 bits) is
    // read as missing rather than guessed at; the row stays in the file until the key is written.
    void readEntry(sqlite3_stmt* select) {
        const std::string key = columnText(select, 0);
        const int type = sqlite3_column_type(select, 1);
        if (type == SQLITE_NULL) {
            cache[key] = columnText(select, 2);
            return;
        }
        const auto ignored = [&](const std::string& what) {
            report(LogLevel::Warning, "'" + key + "' in " + file.string() + " holds " + what +
                                          " where a 32-bit integer belongs; the game reads it as missing");
        };
        if (type != SQLITE_INTEGER) return ignored(std::string(storageClassName(type)) + " ('" + columnText(select, 1) + "')");
        const std::int64_t value = sqlite3_column_int64(select, 1);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return ignored(std::to_string(value));
        cache[key] = static_cast<std::int32_t>(value);
    }

    int checkIntegrity() {
        sqlite3_stmt* check = nullptr;
        int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (code != SQLITE_OK) return code;
        code = sqlite3_step(check);
        const std::string verdict = code == SQLITE_ROW ? columnText(check, 0) : std::string();
        sqlite3_finalize(check);
        if (code != SQLITE_ROW) return code;
        if (verdict == "ok") return SQLITE_OK;
        damage = "the integrity check found: " + verdict.substr(0, verdict.find('\n', verdict.find('\n') + 1));
        return SQLITE_CORRUPT;
    }

    std::string message(int code) const {
        return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code));
    }

    // What is wrong with a file that SQLite calls damaged, in words that say what happened.
    std::string damageOf(int code) const {
        if (auto notWhole = storeFile::notWhole(file)) return *notWhole;
        if (!damage.empty()) return damage;
        return code == SQLITE_NOTADB ? "it is not a store file" : message(code);
    }

    // The file cannot be written: read what it holds all the same, so the run shows saved progress.
    void readWithoutWriting(const std::string& why, std::string_view playerReason) {
        for (Access access : {Access::readOnly, Access::immutable}) {
            close();
            cache.clear();
            if (openAndRead(access) != SQLITE_OK) continue;
            close();
            std::error_code ignored;
            const bool journalUnread = access == Access::immutable && std::filesystem::exists(file.string() + "-wal", ignored);
            stopSaving(file.string() + " " + why + "; read the " + std::to_string(cache.size()) + " saved entries from it" +
                           (journalUnread ? " (changes still in its journal could not be read)" : "") +
                           ", and progress will not be saved this time",
                       playerReason);
            return;
        }
        close();
        cache.clear();
        stopSaving(file.string() + " " + why + " and could not be read either; the game starts from nothing and "
                                               "progress will not be saved this time",
                   playerReason);
    }

    void failedToOpen(int code) {
        const std::string reason = message(code);
        if (isLocked(code))
            return readWithoutWriting("is in use by another running game or program",
                                      "the save file is in use by another program");
        // SQLite names a file it may not write by whichever step failed first, often as an I/O error.
        if (!storeFile::writable(file))
            return readWithoutWriting("cannot be written (this program may not write the file or its folder)",
                                      "the save file cannot be written");
        if (code == SQLITE_READONLY || code == SQLITE_PERM)
            return readWithoutWriting("cannot be written (" + reason + ")", "the save file cannot be written");
        readWithoutWriting("cannot be opened (" + reason + ")", "the save file cannot be opened");
    }

    void damaged(int code) {
        const std::string reason = damageOf(code);
        close();
        cache.clear();
        damage.clear();
        const storeFile::MovedAside moved = storeFile::moveAside(file);
        if (moved.to.empty()) {
            stopSaving(file.string() + " is damaged (" + reason + ") and could not be moved aside (" + moved.error +
                           "); it is left as it is, the game starts from nothing and progress will not be saved "
                           "this time",
                       "the save file is damaged and could not be moved aside");
            return;
        }
        report(LogLevel::Warning, file.string() + " is damaged (" + reason + "); moved it aside to " + moved.to.string() +
                                      " and started a fresh store");
        const int fresh = openAndRead(Access::readWrite);
        if (fresh != SQLITE_OK) failedToOpen(fresh);
    }

    int bindAndStep(std::string_view key, const Value& value) {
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
        return code;
    }

    void couldNotSave(const std::vector<std::string>& keys, const std::string& reason) {
        std::string named;
        for (const auto& key : keys) named += (named.empty() ? "'" : ", '") + key + "'";
        stopSaving("could not save " + named + " to " + file.string() + " (" + reason + "); the game keeps " +
                       (keys.size() == 1 ? "it" : "them") + " until it ends",
                   "the save file cannot be written");
    }

    void write(std::string_view key, const Value& value) {
        cache.insert_or_assign(std::string(key), value);
        if (transactionDepth > 0) transactionKeys.emplace_back(key);
        // Inside a transaction that has already failed, nothing more is tried: none of it will be kept.
        if (upsert && transactionError.empty()) {
            const int code = bindAndStep(key, value);
            if (code != SQLITE_DONE && transactionDepth > 0)
                transactionError = message(code);
            else if (code != SQLITE_DONE)
                couldNotSave({std::string(key)}, message(code));
        }
        if (writeObserver) writeObserver(key);
    }

    void beginTransaction() {
        if (transactionDepth++ > 0) return;
        transactionKeys.clear();
        transactionError.clear();
        if (upsert && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            transactionError = message(SQLITE_ERROR);
    }

    // Commits the whole change, or, when any part of it failed, none of it.
    void endTransaction() {
        if (--transactionDepth > 0 || !upsert) return;
        if (transactionError.empty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            transactionError = message(SQLITE_ERROR);
        if (!transactionError.empty()) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            couldNotSave(transactionKeys, transactionError);
        }
        transactionKeys.clear();
        transactionError.clear();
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
        state->stopSaving("cannot create the data directory " + directory.string() + " (" + error.message() +
                              "); progress will not be saved",
                          "the folder for saved progress cannot be created");
        state->file.clear();
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(state)));
    }

    const int code = state->openAndRead(Access::readWrite);
    if (isCorruption(code))
        state->damaged(code);
    else if (code != SQLITE_OK)
        state->failedToOpen(code);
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

void KeyValueStore::transaction(const std::function<void()>& writes) {
    struct Scope {
        State& state;
        explicit Scope(State& s) : state(s) { state.beginTransaction(); }
        ~Scope() { state.endTransaction(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(*state_);
    writes();
}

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

std::string KeyValueStore::takeUnsavedNotice() { return std::exchange(state_->unsavedNotice, {}); }

const std::filesystem::path& KeyValueStore::file() const { return state_->file; }

void KeyValueStore::limitFileSize(int pages) {
    if (!state_->db) return;
    const std::string pragma = "PRAGMA max_page_count=" + std::to_string(pages);
    sqlite3_exec(state_->db, pragma.c_str(), nullptr, nullptr, nullptr);
}

void KeyValueStore::setWriteObserver(std::function<void(std::string_view key)> observer) {
    state_->writeObserver = std::move(observer);
}

std::filesystem::path defaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "redline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "redline";
    return std::filesystem::current_path() / "redline-data";
}

}  // namespace redline
