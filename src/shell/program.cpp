#include "shell/program.h"

#include "engine/ramp.h"
#include "integration/settings.h"
#include "platform/toolkit.h"

void programEntry() {
    initRampTables();
    atProgramEnd(releaseRampTables);
    loadMainWindow();
    runMessageLoop();
    exitProgram(0);
}

// Each step runs whatever the earlier ones achieved; none reports anything.
void onMainWindowCreated() {
    allocateRampTables();
    captureDisplayRamp();
    // 3. registerModeHotkeys   (global hotkeys)
    loadSettings();
    // 5. putTrayIcon           (tray)
    // 6. createDesktopShortcut (shortcut)
}

void onMainWindowDestroyed() {
    saveOptionFlags();
    restoreCapturedRamp();
}
