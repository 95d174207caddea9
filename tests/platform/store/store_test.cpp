/*
 * Runs KeyValueStore against real files, with a scratch directory for each test. The usual path is
 * to write through one store, close it, disturb the file or its surroundings, then open again and
 * compare values, health, log lines and the player's notice. Closing comes first because a store
 * still open makes the next one run from memory. Child processes stand in where a test needs a
 * sudden death or a user without write access.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "tests/support/kill_points.h"

namespace redline {
namespace {

// The directory carries the running test's name, so tests do not share files. The constructor only
// clears it: KeyValueStore::open makes it when missing, and tests that plant a file first create
// it themselves.
class Store : public ::testing::Test {
protected:
    Store() : dir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-store" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        // Leftovers of an earlier run would otherwise be read as saved values.
        std::filesystem::remove_all(dir);
    }
    ~Store() override {
        std::error_code ignored;
        // Some tests take away write permission, and entries of a folder cannot be deleted without
        // it. The error_code overloads keep the destructor from throwing.
        if (std::filesystem::exists(dir, ignored)) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

// What a player who may read `dir` but not write it sees on opening the store there. The open runs
// in a child which, when the tests run as root (who writes anywhere), becomes the nobody user.
struct SeenByReader {
    // When the pipe cannot be made, the caller gets these defaults, and true here fails the tests,
    // which expect false.
    bool healthy = true;
    std::string notice;
    std::string lastError;
    std::string entries;  // key=value, one a line
    std::int32_t currencyAfterWrite = 0;
};

// The child sends its findings through a pipe as lines: health, notice, last error, currency, then
// the entries. The parent parses them in that same order, so a notice or error must fit on one
// line, and a new finding has to be added on both sides.
SeenByReader openWithoutWriteAccess(const std::filesystem::path& dir) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    inChildProcess([&] {
        close(pipeEnds[0]);
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        auto store = KeyValueStore::open(dir);
        std::ostringstream out;
        // Health, notice and error are taken before the write below, so they describe the open
        // alone. The entries are listed after it and therefore include currency=7.
        out << store->healthy() << '\n' << store->takeUnsavedNotice() << '\n' << store->lastError() << '\n';
        store->setInt("currency", 7);
        out << store->getInt("currency") << '\n';
        for (const auto& entry : store->entries())
            out << entry.key << '=' << (entry.isInteger ? std::to_string(entry.integer) : entry.text) << '\n';
        const std::string text = out.str();
        // inChildProcess returns the child's wait status, so the parent reads only after the child
        // has ended. The whole text must therefore fit in the pipe's buffer, or this write would
        // block.
        if (write(pipeEnds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(1);
    });
    // While the parent holds a write end open, read never reports end of file and the loop below
    // would not finish.
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    std::istringstream in(text);
    SeenByReader seen;
    std::string line;
    std::getline(in, line);
    seen.healthy = line == "1";
    std::getline(in, seen.notice);
    std::getline(in, seen.lastError);
    std::getline(in, line);
    // The line is empty if the child died before writing, and std::stoi would throw on it.
    seen.currencyAfterWrite = line.empty() ? 0 : std::stoi(line);
    for (std::string entry; std::getline(in, entry);) seen.entries += entry + "\n";
    return seen;
}

// Removes the write bits of owner, group and others and leaves the rest, so a folder can still be
// listed and entered.
void makeReadOnly(const std::filesystem::path& path) {
    using std::filesystem::perms;
    std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
}

TEST_F(Store, DefaultsBothTypesAndReplacement) {
    auto store = KeyValueStore::open(dir);
    EXPECT_EQ(store->getInt("currency", 0), 0);
    // The second argument is what a missing key reads as; without one, the string form gives an
    // empty string.
    EXPECT_EQ(store->getInt("levelNum", 2), 2);
    EXPECT_EQ(store->getString("Hatchback"), "");

    store->setInt("currency", 9000000);
    store->setString("Hatchback", "Hatchback");
    store->setInt("", 7);  // a car with an empty name keys its records with the bare words
    store->setInt("currency", -1);
    EXPECT_EQ(store->getInt("currency"), -1);
    EXPECT_EQ(store->getString("Hatchback"), "Hatchback");
    EXPECT_EQ(store->getInt(""), 7);
    EXPECT_EQ(store->getInt("Currency", 5), 5);  // keys are case-sensitive

    // A key holds whichever type was written last.
    store->setString("pointer", "two");
    // The key now holds text, so the integer read falls back to its default of 3. The next line is
    // the reverse: currency holds -1 and has no text to give.
    EXPECT_EQ(store->getInt("pointer", 3), 3);
    EXPECT_EQ(store->getString("currency"), "");
    EXPECT_TRUE(store->healthy());
}

// The first store lives in its own block so that it is closed before the second one opens the same
// directory.
TEST_F(Store, ValuesSurviveReopening) {
    {
        auto store = KeyValueStore::open(dir);
        store->setInt("pointer", 3);
        store->setString("Roadster", "Roadster");
        store->setInt("RoadsterengineUpgrade", 2);
        // The key goes from integer to text and back, so a stale value of either type would show
        // up after reopening.
        store->setString("pointer", "x");
        store->setInt("pointer", 4);
    }
    auto store = KeyValueStore::open(dir);
    EXPECT_EQ(store->getInt("pointer"), 4);
    EXPECT_EQ(store->getString("Roadster"), "Roadster");
    EXPECT_EQ(store->getInt("RoadsterengineUpgrade"), 2);
    const auto entries = store->entries();
    // Five writes leave three entries, because pointer was written three times. They come in byte
    // order, where capitals precede small letters: Roadster, RoadsterengineUpgrade, pointer.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "Roadster");
    EXPECT_FALSE(entries[0].isInteger);
    EXPECT_EQ(entries[2].key, "pointer");
    EXPECT_EQ(entries[2].integer, 4);
}

// The child saves k0, k1, k2 and so on without end, and sends each index only after its setInt has
// returned. Whatever index the parent has received must therefore be on disk, wherever the kill
// lands.
TEST_F(Store, KillDuringABurstOfWritesLosesNoAcknowledgedWrite) {
    std::filesystem::create_directories(dir);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        auto store = KeyValueStore::open(dir);
        for (std::int32_t i = 0;; ++i) {
            store->setInt("k" + std::to_string(i), i);
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(1);  // acknowledged
        }
    }
    // Without this the draining loop after the kill would wait forever for an end of file.
    close(pipeEnds[1]);
    // Starting at -1 means that nothing has been acknowledged yet, since 0 is a real index.
    std::int32_t acknowledged = -1;
    std::int32_t index = 0;
    while (acknowledged < 200 && read(pipeEnds[0], &index, sizeof index) == sizeof index) acknowledged = index;
    // By now the child is somewhere in its loop. Indexes still in the pipe were acknowledged
    // before it died, so they are drained and count too.
    kill(child, SIGKILL);
    while (read(pipeEnds[0], &index, sizeof index) == sizeof index) acknowledged = index;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended by itself, say on a failed pipe write, would not have tested a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = KeyValueStore::open(dir);
    EXPECT_TRUE(store->healthy()) << store->lastError();
    // The check stops at the last acknowledged index. The write after it may or may not have
    // reached the file, and either is allowed.
    for (std::int32_t i = 0; i <= acknowledged; ++i) ASSERT_EQ(store->getInt("k" + std::to_string(i), -1), i) << "k" << i;
}

TEST_F(Store, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    std::filesystem::create_directories(dir);
    const std::string garbage = "this is not a database, but somebody's bytes we must not destroy";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(dir / KeyValueStore::kFileName, std::ios::binary) << garbage;

    LogCapture log;
    auto store = KeyValueStore::open(dir);
    EXPECT_TRUE(log.contains("is damaged (it is not a store file); moved it aside to")) << log.joined();
    EXPECT_TRUE(store->healthy());
    EXPECT_EQ(store->getInt("currency", 11), 11);
    store->setInt("currency", 5);

    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        // SQLite's -wal and -shm side files can carry the same name part, but they are not the
        // kept copy and must not be counted.
        if (entry.path().extension() == ".db-wal" || entry.path().string().ends_with("-wal") ||
            entry.path().string().ends_with("-shm"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Moving aside has to preserve the file byte for byte.
        EXPECT_EQ(bytes, garbage);
        ++kept;
    }
    EXPECT_EQ(kept, 1);
    store.reset();  // the store is held by one game at a time
    EXPECT_EQ(KeyValueStore::open(dir)->getInt("currency"), 5);
}

TEST_F(Store, ALockedStoreIsReportedAndTheGameGoesOnFromMemory) {
    // The temporary store closes at the end of the statement, which frees the file for the
    // connection below.
    KeyValueStore::open(dir)->setInt("currency", 42);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / KeyValueStore::kFileName).c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once instead of at the first write, so the file is already
    // held when the store opens.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    auto store = KeyValueStore::open(dir);
    EXPECT_FALSE(store->healthy());
    EXPECT_TRUE(log.contains("is in use by another running game or program; read the 1 saved entries")) << log.joined();
    EXPECT_EQ(store->getInt("currency"), 42) << "what the held file holds is still shown";
    EXPECT_EQ(store->takeUnsavedNotice(),
              "Progress will not be saved this time: the save file is in use by another program.");
    EXPECT_EQ(store->takeUnsavedNotice(), "") << "the player is told once";
    store->setInt("currency", 7);
    EXPECT_EQ(store->getInt("currency"), 7);

    // In exclusive locking mode a commit does not release the file; closing the connection does.
    // Both must happen before the last open, or that one would run from memory too.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    EXPECT_EQ(KeyValueStore::open(dir)->getInt("currency"), 42);  // the stored value was not touched
}

// The second store's currency of 1 is lost, while the first stays healthy and its later write of
// pointer is saved. Both are closed before the check, so that the values come from the file.
TEST_F(Store, ASecondGameOnTheSameStoreWaitsThenRunsFromMemory) {
    auto first = KeyValueStore::open(dir);
    first->setInt("currency", 100);
    LogCapture log;
    auto second = KeyValueStore::open(dir);
    EXPECT_FALSE(second->healthy());
    EXPECT_TRUE(log.contains("is in use by another running game")) << log.joined();
    second->setInt("currency", 1);  // kept in memory only
    first->setInt("pointer", 2);
    EXPECT_TRUE(first->healthy());
    second.reset();
    first.reset();
    auto reopened = KeyValueStore::open(dir);
    EXPECT_EQ(reopened->getInt("currency"), 100);
    EXPECT_EQ(reopened->getInt("pointer"), 2);
}

TEST_F(Store, AFullDiskIsReportedAndCostsNoStoredValue) {
    auto store = KeyValueStore::open(dir);
    store->setInt("currency", 9000000);
    store->limitFileSize(1);  // nothing more fits
    LogCapture log;
    // A value of 20000 bytes needs more room than the file has spare, so the limit is sure to stop
    // it.
    store->setString("Roadster", std::string(20000, 'x'));
    EXPECT_FALSE(store->healthy());
    EXPECT_TRUE(log.contains("could not save 'Roadster'")) << log.joined();
    EXPECT_EQ(store->getString("Roadster").size(), 20000u);  // the running game keeps it
    store.reset();

    auto reopened = KeyValueStore::open(dir);
    // The failed write must not harm what was saved before it, and no shortened Roadster may
    // appear.
    EXPECT_EQ(reopened->getInt("currency"), 9000000);
    EXPECT_EQ(reopened->getString("Roadster"), "");
}

TEST_F(Store, AnUncreatableDirectoryIsReported) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "a file where a folder should be";
    LogCapture log;
    // A path that leads through a regular file cannot be created by any user, root included, so
    // this needs no child process.
    auto store = KeyValueStore::open(dir / "file" / "redline");
    EXPECT_FALSE(store->healthy());
    EXPECT_TRUE(log.contains("cannot create the data directory")) << log.joined();
    store->setInt("currency", 1);
    EXPECT_EQ(store->getInt("currency"), 1);
}

TEST_F(Store, ATransactionIsKeptWholeOrNotAtAll) {
    // Both keys are written in one transaction, currency first. Dying at either means the
    // transaction never ended, so neither new value may survive.
    struct Case {
        const char* what;
        const char* killAt;  // the key whose write the child dies at
    };
    const Case cases[] = {
        {"killed between the two writes", "currency"},
        {"killed after the last write, before the transaction ends", "Roadster"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        // Closed again within the statement, so the child can hold the store.
        KeyValueStore::open(dir)->setInt("currency", 9000000);
        const int status = inChildProcess([&] {
            auto store = KeyValueStore::open(dir);
            killAtWriteOf(*store, c.killAt);
            store->transaction([&] {
                store->setInt("currency", 8850000);
                store->setString("Roadster", "Roadster");
            });
        });
        // A normal exit would mean the kill point was never reached, and the transaction would
        // have been saved.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
        auto store = KeyValueStore::open(dir);
        // The old 9000000 is back and not 8850000, so the player has neither paid nor received the
        // car.
        EXPECT_EQ(store->getInt("currency"), 9000000) << c.what;
        EXPECT_EQ(store->getString("Roadster"), "") << c.what;
    }

    // Not killed: both are saved; a transaction inside another joins it, and reads inside see the new values.
    std::filesystem::remove_all(dir);
    {
        auto store = KeyValueStore::open(dir);
        store->transaction([&] {
            store->setInt("currency", 1);
            store->transaction([&] { store->setString("Roadster", "Roadster"); });
            EXPECT_EQ(store->getString("Roadster"), "Roadster");
        });
    }
    auto store = KeyValueStore::open(dir);
    EXPECT_EQ(store->getInt("currency"), 1);
    EXPECT_EQ(store->getString("Roadster"), "Roadster");
}

// The new currency is a small value; it is the long Roadster that breaks the limit. Since they
// share a transaction, the failure of one has to undo both on disk, though both stay in memory.
TEST_F(Store, ATransactionThatCannotAllBeSavedSavesNoneOfIt) {
    auto store = KeyValueStore::open(dir);
    store->setInt("currency", 9000000);
    store->limitFileSize(1);
    LogCapture log;
    store->transaction([&] {
        store->setInt("currency", 8850000);
        store->setString("Roadster", std::string(20000, 'x'));
    });
    EXPECT_FALSE(store->healthy());
    // The transaction is reported once, with both keys in the one line, and not once for each key.
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_TRUE(log.contains("could not save 'currency', 'Roadster' to")) << log.joined();
    EXPECT_TRUE(log.contains("the game keeps them until it ends")) << log.joined();
    EXPECT_EQ(store->getInt("currency"), 8850000) << "the running game keeps them";
    store.reset();
    auto reopened = KeyValueStore::open(dir);
    // Memory said 8850000 above; the file still has the amount from before the transaction.
    EXPECT_EQ(reopened->getInt("currency"), 9000000);
    EXPECT_EQ(reopened->getString("Roadster"), "");
}

TEST_F(Store, AStoreThatCannotBeWrittenIsStillReadAndThePlayerIsTold) {
    struct Case {
        const char* what;
        // In a writable folder other files can still be made beside the store; in a read-only one
        // not even that is possible, so opening for reading must manage without.
        bool folderWritable;
    };
    const Case cases[] = {
        {"a read-only file in a writable folder", true},
        {"a read-only file in a read-only folder", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        {
            auto store = KeyValueStore::open(dir);
            store->setInt("currency", 42);
            store->setString("Roadster", "Roadster");
        }
        makeReadOnly(dir / KeyValueStore::kFileName);
        // The child may run as another user, so the folder is opened to everyone and not just to
        // its owner.
        if (c.folderWritable)
            std::filesystem::permissions(dir, std::filesystem::perms::all);
        else
            makeReadOnly(dir);

        const SeenByReader seen = openWithoutWriteAccess(dir);
        EXPECT_FALSE(seen.healthy) << c.what;
        // Both saved entries were read, then 7 replaced 42 in memory.
        EXPECT_EQ(seen.entries, "Roadster=Roadster\ncurrency=7\n") << c.what << ": " << seen.lastError;
        EXPECT_EQ(seen.currencyAfterWrite, 7) << c.what << ": the run goes on from memory";
        EXPECT_EQ(seen.notice, "Progress will not be saved this time: the save file cannot be written.") << c.what;
        EXPECT_NE(seen.lastError.find("cannot be written"), std::string::npos) << seen.lastError;
        EXPECT_NE(seen.lastError.find("read the 2 saved entries"), std::string::npos) << seen.lastError;

        // The rights are given back so that the reopening below can use the file normally and the
        // next case can clear the folder.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::filesystem::permissions(dir / KeyValueStore::kFileName, std::filesystem::perms::owner_all);
        EXPECT_EQ(KeyValueStore::open(dir)->getInt("currency"), 42) << c.what << ": the file was not touched";
    }
}

TEST_F(Store, DamageIsNamedForWhatItIs) {
    {
        auto store = KeyValueStore::open(dir);
        // 200 values of 100 bytes come to 20000 bytes, which makes the file longer than the 8192
        // bytes the second case keeps.
        for (int i = 0; i < 200; ++i) store->setString("car" + std::to_string(i), std::string(100, 'x'));
    }
    const auto file = dir / KeyValueStore::kFileName;
    const auto fullLength = std::filesystem::file_size(file);
    struct Case {
        const char* what;
        std::uintmax_t length;
        const char* says;
    };
    // SQLite's header is 100 bytes long, so 40 bytes end inside it. The second message is matched
    // only up to the full length, which depends on how the file was laid out.
    const Case cases[] = {
        {"cut inside the header", 40, "the file is too short to be a store (40 bytes)"},
        {"cut after the first pages", 8192, "the file is cut short: 8192 of the "},
    };
    // Read once before the loop, because each case overwrites the file with a shortened copy.
    const std::string original = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    for (const Case& c : cases) {
        // Clears the previous case's fresh store and the file it moved aside, so each case starts
        // with the cut file alone.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
        std::ofstream(file, std::ios::binary) << original.substr(0, c.length);
        ASSERT_LT(c.length, fullLength);
        LogCapture log;
        auto store = KeyValueStore::open(dir);
        EXPECT_TRUE(log.contains(c.says)) << c.what << ": " << log.joined();
        // This is SQLite's text for a call that succeeded. It would tell a reader nothing, so it
        // must not be given as the reason.
        EXPECT_FALSE(log.contains("not an error")) << c.what << ": " << log.joined();
        EXPECT_TRUE(log.contains("moved it aside to")) << c.what;
        EXPECT_TRUE(store->healthy()) << c.what << ": a fresh store starts";
    }
}

TEST_F(Store, ADamagedFileThatCannotBeMovedAsideIsLeftAsItIs) {
    std::filesystem::create_directories(dir);
    const std::string garbage = "this is not a database, but somebody's bytes we must not destroy";
    std::ofstream(dir / KeyValueStore::kFileName, std::ios::binary) << garbage;
    makeReadOnly(dir / KeyValueStore::kFileName);
    // Renaming a file needs write permission on its folder, not on the file, so this is what stops
    // the move.
    makeReadOnly(dir);

    const SeenByReader seen = openWithoutWriteAccess(dir);
    EXPECT_FALSE(seen.healthy);
    EXPECT_NE(seen.lastError.find("is damaged (it is not a store file) and could not be moved aside ("), std::string::npos)
        << seen.lastError;
    EXPECT_NE(seen.lastError.find("it is left as it is, the game starts from nothing"), std::string::npos) << seen.lastError;
    EXPECT_EQ(seen.notice, "Progress will not be saved this time: the save file is damaged and could not be moved aside.");
    EXPECT_EQ(seen.currencyAfterWrite, 7);

    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::ifstream in(dir / KeyValueStore::kFileName, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), garbage);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "nothing else was made beside it";
}

TEST_F(Store, AnIntegerColumnHoldingWhatNoGameWroteReadsAsMissingAndIsReported) {
    // Opening and closing an empty store creates the file and its entries table for the inserts
    // below.
    KeyValueStore::open(dir).reset();
    struct Case {
        const char* key;
        const char* value;  // SQL for integer_value
        const char* says;   // nullptr: read as written
    };
    // The two out-of-range numbers would look believable if cut to 32 bits: 4294967296 would
    // become 0 and -2147483649 would become 2147483647. The last two rows are the exact limits and
    // must still be read.
    const Case cases[] = {
        {"fraction", "3.5", "holds a fractional number ('3.5') where a 32-bit integer belongs"},
        {"word", "'lots'", "holds text ('lots') where a 32-bit integer belongs"},
        {"bytes", "x'00ff'", "holds raw bytes"},
        {"beyond32", "4294967296", "holds 4294967296 where a 32-bit integer belongs"},
        {"below32", "-2147483649", "holds -2147483649 where"},
        {"largest", "2147483647", nullptr},
        {"smallest", "-2147483648", nullptr},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / KeyValueStore::kFileName).c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
        // The value goes in as raw SQL, so it can be a fraction, text or bytes, which setInt could
        // not write.
        const std::string insert = std::string("INSERT INTO entries VALUES('") + c.key + "', " + c.value + ", NULL)";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << insert;
    }
    // An open second connection could make the store find its file in use.
    sqlite3_close(db);

    LogCapture log;
    auto store = KeyValueStore::open(dir);
    EXPECT_TRUE(store->healthy());
    for (const Case& c : cases) {
        const std::int32_t read = store->getInt(c.key, 11);
        if (!c.says) {
            // Compared as text, since the table keeps the number as its SQL literal.
            EXPECT_EQ(std::to_string(read), c.value) << c.key;
            continue;
        }
        EXPECT_EQ(read, 11) << c.key << " reads as missing";
        EXPECT_EQ(store->getString(c.key), "") << c.key;
        EXPECT_TRUE(log.contains("'" + std::string(c.key) + "' in " + store->file().string() + " " + c.says)) << log.joined();
    }
    // Five of the seven rows are bad. Each is reported once, although the loop asks for it both as
    // an integer and as a string.
    EXPECT_EQ(log.lines().size(), 5u) << log.joined();
}

}  // namespace
}  // namespace redline
