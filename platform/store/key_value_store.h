#pragma once
// The persistent key-value store: integers and strings by key, for everything the game keeps
// between runs. Reads come from memory; every write goes to the database file at once, in its own
// transaction, and is on disk before the call returns, so killing the process loses nothing written.
//
// One namespace holds both types: a key holds either an integer or a string, whichever was written
// last. getInt of a key holding a string returns the default; getString of a key holding an integer
// returns the empty string.
//
// Trouble never stops the game: a file that is not a store is moved aside under a new name and a
// fresh store starts (or, when it cannot be moved, is left untouched and the game runs from memory);
// a store that cannot be written (read-only, or held by another running program after a brief wait)
// is still read, and the game goes on from memory; a write that cannot reach the disk keeps its value
// in memory. Each case is one log line naming the file, healthy() turns false where progress is no
// longer being saved, and takeUnsavedNotice() gives the player one line about it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace redline {

struct StoreEntry {
    std::string key;
    bool isInteger = false;
    std::int32_t integer = 0;
    std::string text;
};

class KeyValueStore {
public:
    // The store file's name inside its directory.
    static constexpr const char* kFileName = "progress.db";

    // Opens or creates the store in `directory`, creating the directory.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& directory);
    // A store that lives in memory only.
    static std::unique_ptr<KeyValueStore> inMemory();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void setInt(std::string_view key, std::int32_t value);
    std::string getString(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);

    // Runs `writes` (calls of setInt and setString) as one durable change: a kill or a failed write
    // leaves either all of them on disk or none. Reads inside already see the new values. A
    // transaction inside another joins it; the outermost one saves the change.
    void transaction(const std::function<void()>& writes);

    // Every key, sorted by key.
    std::vector<StoreEntry> entries() const;
    // False once progress is not being saved (locked or unwritable store).
    bool healthy() const;
    // The last problem reported, empty when none.
    const std::string& lastError() const;
    // "Progress will not be saved this time: <why>" the first time it is asked after the store
    // stopped saving, empty otherwise, so the player is told once per problem.
    std::string takeUnsavedNotice();
    // The database file; empty for a store in memory.
    const std::filesystem::path& file() const;
    // Caps the database file at `pages` pages, as a full disk would (the tests use it).
    void limitFileSize(int pages);
    // Called with the key after each write has been handed to the store, before the write returns;
    // the tests stop a run there, as a crash would.
    void setWriteObserver(std::function<void(std::string_view key)> observer);

private:
    struct State;
    explicit KeyValueStore(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// $XDG_DATA_HOME/redline, else $HOME/.local/share/redline, else ./redline-data.
std::filesystem::path defaultDataDirectory();

}  // namespace redline
