#pragma once
// Owns the screen device context for the length of one display operation, so
// that no path can leave it unreleased.
#include "platform/display.h"

class ScopedScreenContext {
public:
    ScopedScreenContext() : context(getScreenContext()) {}
    ~ScopedScreenContext() {
        if (context) releaseScreenContext(context);
    }
    ScopedScreenContext(const ScopedScreenContext&) = delete;
    ScopedScreenContext& operator=(const ScopedScreenContext&) = delete;

    ScreenContext get() const { return context; }
    explicit operator bool() const { return context != nullptr; }

private:
    ScreenContext context;
};
