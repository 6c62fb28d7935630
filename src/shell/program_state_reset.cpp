// Only tests start a program afresh. In a file of its own so that the
// executable, which never calls it, does not link it: the linker keeps every
// function of an object it takes (their unwind entries hold them), and this
// one assigns the whole state, some 3 KB of code.
#include "shell/program_state.h"

void resetProgramState() {
    programState() = ProgramState{};
}
