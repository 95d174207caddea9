#pragma once
// The exit codes of the redline executable, by who is to act: nobody, the machine, or the caller.
// The help text and the README list the same three.

namespace redline::app {

enum ExitCode : int {
    kExitRanToEnd = 0,     // the run ended normally (also after --help)
    kExitCannotRun = 1,    // the game could not run here: no display, a screenshot not written, a failure
    kExitRefused = 2,      // the command line or an input it names was refused
};

}  // namespace redline::app
