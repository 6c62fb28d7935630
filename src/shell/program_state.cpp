/*
 * Holds the run's single program state; programState() returns this same object every time.
 */
#include "shell/program_state.h"

namespace {

ProgramState state;

}  // namespace

ProgramState& programState() {
    return state;
}
