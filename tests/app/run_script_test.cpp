// ./run keeps standard output for the game: `./run --headless --report json | jq` must read only JSON.
// The script runs in a copy of the tree whose build tools, package queries and game are stubs that
// all chatter on standard output, as the real ones do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/run_redline.h"

namespace {

namespace fs = std::filesystem;
using namespace redline::testing;

void writeExecutable(const fs::path& file, const std::string& script) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(file, fs::perms::owner_all);
}

TEST(RunScript, OnlyTheGameWritesToStandardOutput) {
    const struct {
        const char* name;
        const char* dpkgQuery;  // what the package query prints for every package
    } cases[] = {
        {"everything installed", "echo 'install ok installed'"},
        {"installing as root", "echo 'unknown ok not-installed'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path tree = fs::path(REDLINE_BINARY_DIR) / "scratch-run-script";
        fs::remove_all(tree);
        fs::create_directories(tree / "scripts");
        fs::copy_file(fs::path(REDLINE_SOURCE_DIR) / "run", tree / "run");
        fs::copy_file(fs::path(REDLINE_SOURCE_DIR) / "scripts" / "install-deps", tree / "scripts" / "install-deps");
        const fs::path stubs = tree / "stubs";
        writeExecutable(stubs / "dpkg-query", c.dpkgQuery);
        writeExecutable(stubs / "id", "echo 0");
        writeExecutable(stubs / "apt-get", "echo 'Reading package lists... Done'");
        writeExecutable(stubs / "cmake", "echo '-- Configuring done'; echo '[1/1] Linking CXX executable app/redline'");
        writeExecutable(tree / "build" / "release" / "app" / "redline", "echo '{\"arguments\": \"'\"$*\"'\"}'");

        const RunResult run = runCommand("(PATH=" + stubs.string() + ":$PATH " + (tree / "run").string() +
                                         " --headless --report json 2>/dev/null)");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "{\"arguments\": \"--headless --report json\"}\n");
    }
}

}  // namespace
