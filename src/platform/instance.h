#pragma once
// One instance per user session. Implemented over a named mutex in the
// session's Local\ namespace and a message to the running instance's window
// in platform/win32; by the fake in the native test build.

// What claiming the program's one instance found.
enum class InstanceClaim {
    ours,           // no other copy holds it (a claim left by a killed process does not count)
    heldByAnother,  // a running copy holds it
    denied,         // it exists but may not be opened: a copy running with other rights holds it
    unknown,        // the system gave no answer either way
};

InstanceClaim claimSingleInstance();

// A copy that runs with other rights (as administrator) holds the claim in a
// way this one may not even open: it runs all the same. With no answer either
// way, better a second copy than none.
inline bool anotherCopyRuns(InstanceClaim claim) {
    return claim == InstanceClaim::heldByAnother || claim == InstanceClaim::denied;
}

// Lets go of the claim made above, whatever it found. A process that will not
// become the program lets go before it tells the user anything: a start made
// while its message box is open would otherwise find the claim taken and no
// window to hand over to.
void releaseSingleInstance();

// Asks the running instance to show its window and come to the front; false
// when no instance answered in a few seconds.
bool showRunningInstance();
