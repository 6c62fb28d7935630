#pragma once
// The last chance before a crash ends the process. Implemented over
// SetUnhandledExceptionFilter and std::set_terminate in platform/win32.

// The routine runs once when an unhandled exception or std::terminate is about
// to end the process; the system's own handling then goes on and the process
// dies. The routine must not wait for anything.
void atCrash(void (*routine)());
