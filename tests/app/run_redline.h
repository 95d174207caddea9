#pragma once
// Runs the redline executable and reads its --report json output.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace redline::testing {

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Any command line, its output and exit code.
inline RunResult runCommand(const std::string& commandLine) {
    const std::string command = commandLine + " 2>&1";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline RunResult runRedline(const std::string& arguments) {
    return runCommand(std::string(REDLINE_EXECUTABLE) + " " + arguments);
}

inline nlohmann::json reportOf(const RunResult& run) {
    const auto start = run.output.find("{\n");
    return nlohmann::json::parse(run.output.substr(start == std::string::npos ? 0 : start));
}

// The player's car among a race report's cars.
inline const nlohmann::json& playerOf(const nlohmann::json& report) {
    for (const auto& car : report["cars"])
        if (car["tag"] == "Player") return car;
    static const nlohmann::json none;
    ADD_FAILURE() << "no player car in the report";
    return none;
}

}  // namespace redline::testing
