#pragma once
// One instance per user session. Implemented over a named mutex in the
// session's Local\ namespace and a message to the running instance's window
// in platform/win32; by the fake in the native test build.

// Claims the program's one instance; false when a running instance holds it.
// A claim left by a process that was killed does not count.
bool claimSingleInstance();

// Asks the running instance to show its window and come to the front; false
// when no instance answered in a few seconds.
bool showRunningInstance();
