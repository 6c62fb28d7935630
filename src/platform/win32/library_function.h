#pragma once
// A function of a DLL loaded at run time, typed.
#include <windows.h>

template <typename Function>
Function functionOf(HMODULE library, const char* name) {
    FARPROC found = library ? GetProcAddress(library, name) : nullptr;
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}
