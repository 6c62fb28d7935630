#pragma once
// The program's ramp writes, each with its device context, logged from inside
// the program by ramp_write_log.dll: under Wine every display's context
// writes the one X ramp, so only this shows which display got what.
#include <windows.h>

#include <vector>

#include "display_ramp.h"
#include "ramp_write_log.h"

class RampWrites {
public:
    RampWrites();
    ~RampWrites();
    RampWrites(const RampWrites&) = delete;
    RampWrites& operator=(const RampWrites&) = delete;

    // Hooks the thread of this window; true once the program's import is patched.
    bool hookInto(HWND window);
    void forget();

    struct Write {
        ULONG64 dc;
        Ramp ramp;
    };
    // The writes since the last forget, in their order.
    std::vector<Write> taken() const;
    // Those made through this context.
    std::vector<Write> takenBy(ULONG64 dc) const;
    // Waits until this context has been written this often; what it got by then.
    std::vector<Write> waitForWrites(ULONG64 dc, std::size_t count, DWORD milliseconds = 5000) const;

private:
    HANDLE mapping_ = nullptr;
    RampWriteLog* log_ = nullptr;
    HMODULE dll_ = nullptr;
    HHOOK hook_ = nullptr;
};
