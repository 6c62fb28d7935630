#pragma once
// A scenario with the program: a known, non-identity ramp on the display before
// it starts; at the end it is closed with its close button and must exit with 0
// and leave the ramp it found.
#include <gtest/gtest.h>

#include "app_process.h"
#include "display_ramp.h"
#include "platform/controls.h"

class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(const std::wstring& exeName = L"") : app(exeName) {}
    void SetUp() override;
    void startApp();  // and bring its window to the front
    void closeApp();
    HWND control(Control which) const;
    bool ticked(Control checkbox) const;

    AppSession app;
    HWND window = nullptr;
    Ramp captured{};  // the display's ramp at start, as the X server keeps it
};
