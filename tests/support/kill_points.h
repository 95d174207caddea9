#pragma once
// Crashes on purpose, for tests of what survives one: a child process to die in, and a store that
// kills its process the moment a chosen key is written.
#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "platform/store/key_value_store.h"

namespace redline {

// Runs `body` in a child process and returns how the child ended (waitpid's status).
inline int inChildProcess(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Kills the process the moment `store` is handed a write of `key`, as a crash there would.
inline void killAtWriteOf(KeyValueStore& store, std::string key) {
    store.setWriteObserver([key = std::move(key)](std::string_view written) {
        if (written == key) raise(SIGKILL);
    });
}

}  // namespace redline
