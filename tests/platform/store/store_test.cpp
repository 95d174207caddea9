#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace redline {
namespace {

class Store : public ::testing::Test {
protected:
    Store() : dir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-store" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        std::filesystem::remove_all(dir);
    }
    ~Store() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(Store, DefaultsBothTypesAndReplacement) {
    auto store = KeyValueStore::open(dir);
    EXPECT_EQ(store->getInt("currency", 0), 0);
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
    EXPECT_EQ(store->getInt("pointer", 3), 3);
    EXPECT_EQ(store->getString("currency"), "");
    EXPECT_TRUE(store->healthy());
}

TEST_F(Store, ValuesSurviveReopening) {
    {
        auto store = KeyValueStore::open(dir);
        store->setInt("pointer", 3);
        store->setString("Roadster", "Roadster");
        store->setInt("RoadsterengineUpgrade", 2);
        store->setString("pointer", "x");
        store->setInt("pointer", 4);
    }
    auto store = KeyValueStore::open(dir);
    EXPECT_EQ(store->getInt("pointer"), 4);
    EXPECT_EQ(store->getString("Roadster"), "Roadster");
    EXPECT_EQ(store->getInt("RoadsterengineUpgrade"), 2);
    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "Roadster");
    EXPECT_FALSE(entries[0].isInteger);
    EXPECT_EQ(entries[2].key, "pointer");
    EXPECT_EQ(entries[2].integer, 4);
}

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
    close(pipeEnds[1]);
    std::int32_t acknowledged = -1;
    std::int32_t index = 0;
    while (acknowledged < 200 && read(pipeEnds[0], &index, sizeof index) == sizeof index) acknowledged = index;
    kill(child, SIGKILL);
    while (read(pipeEnds[0], &index, sizeof index) == sizeof index) acknowledged = index;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = KeyValueStore::open(dir);
    EXPECT_TRUE(store->healthy()) << store->lastError();
    for (std::int32_t i = 0; i <= acknowledged; ++i) ASSERT_EQ(store->getInt("k" + std::to_string(i), -1), i) << "k" << i;
}

TEST_F(Store, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    std::filesystem::create_directories(dir);
    const std::string garbage = "this is not a database, but somebody's bytes we must not destroy";
    std::ofstream(dir / KeyValueStore::kFileName, std::ios::binary) << garbage;

    LogCapture log;
    auto store = KeyValueStore::open(dir);
    EXPECT_TRUE(log.contains("is damaged")) << log.joined();
    EXPECT_TRUE(log.contains("kept it as")) << log.joined();
    EXPECT_TRUE(store->healthy());
    EXPECT_EQ(store->getInt("currency", 11), 11);
    store->setInt("currency", 5);

    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        if (entry.path().extension() == ".db-wal" || entry.path().string().ends_with("-wal") ||
            entry.path().string().ends_with("-shm"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes, garbage);
        ++kept;
    }
    EXPECT_EQ(kept, 1);
    store.reset();  // the store is held by one game at a time
    EXPECT_EQ(KeyValueStore::open(dir)->getInt("currency"), 5);
}

TEST_F(Store, ALockedStoreIsReportedAndTheGameGoesOnFromMemory) {
    KeyValueStore::open(dir)->setInt("currency", 42);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / KeyValueStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    auto store = KeyValueStore::open(dir);
    EXPECT_FALSE(store->healthy());
    EXPECT_TRUE(log.contains("is in use by another running game")) << log.joined();
    store->setInt("currency", 7);
    EXPECT_EQ(store->getInt("currency"), 7);

    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    EXPECT_EQ(KeyValueStore::open(dir)->getInt("currency"), 42);  // the stored value was not touched
}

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
    store->setString("Roadster", std::string(20000, 'x'));
    EXPECT_FALSE(store->healthy());
    EXPECT_TRUE(log.contains("could not save 'Roadster'")) << log.joined();
    EXPECT_EQ(store->getString("Roadster").size(), 20000u);  // the running game keeps it
    store.reset();

    auto reopened = KeyValueStore::open(dir);
    EXPECT_EQ(reopened->getInt("currency"), 9000000);
    EXPECT_EQ(reopened->getString("Roadster"), "");
}

TEST_F(Store, AnUncreatableDirectoryIsReported) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "a file where a folder should be";
    LogCapture log;
    auto store = KeyValueStore::open(dir / "file" / "redline");
    EXPECT_FALSE(store->healthy());
    EXPECT_TRUE(log.contains("cannot create the data directory")) << log.joined();
    store->setInt("currency", 1);
    EXPECT_EQ(store->getInt("currency"), 1);
}

}  // namespace
}  // namespace redline
