// The stack canary's run-time part, in place of libssp's. libssp seeds the
// canary through CryptAcquireContext as the process starts, which loads the
// CryptoAPI's provider and the libraries behind it (rsaenh, crypt32, bcrypt)
// for one random number and lets them go again: milliseconds and working set
// at every start. The seed comes from RtlGenRandom instead, which advapi32
// (imported anyway) answers from the system's own random source. A smashed
// stack still ends the process at once, as libssp's handler does, without the
// console message a windowed program has nowhere to show.
#include <windows.h>
#include <ntsecapi.h>

#include <cstdint>
#include <cstdlib>

extern "C" {
// Read by every function with a canary, on the way in and on the way out.
void* __stack_chk_guard = nullptr;

[[noreturn]] void __stack_chk_fail() {
    std::abort();
}

// The checked string and memory calls (_FORTIFY_SOURCE) end here on an overflow.
[[noreturn]] void __chk_fail() {
    std::abort();
}
}

namespace {

// Runs among the static initialisers, before wWinMain. It has no array and no
// local whose address is taken, so no canary of its own that would read
// changed when it returns; a function that began before it ends before it.
std::uintptr_t seed() {
    if (RtlGenRandom(&__stack_chk_guard, sizeof __stack_chk_guard) && __stack_chk_guard)
        return reinterpret_cast<std::uintptr_t>(__stack_chk_guard);
    // No random source: what changes from run to run, as MSVC's runtime seeds its cookie.
    std::uintptr_t mixed = GetTickCount64() ^ (static_cast<std::uintptr_t>(GetCurrentProcessId()) << 32) ^
                           GetCurrentThreadId() ^ reinterpret_cast<std::uintptr_t>(&__stack_chk_guard);
    return mixed ? mixed : 0x2B992DDFA232;
}

[[maybe_unused]] const bool seeded = (__stack_chk_guard = reinterpret_cast<void*>(seed())) != nullptr;

}  // namespace
