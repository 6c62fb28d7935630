#include "shell/program.h"

#include "engine/ramp.h"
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
    // 4. loadSettings          (settings file, maybe the saved colour)
    // 5. putTrayIcon           (tray)
    // 6. createDesktopShortcut (shortcut)
}

void onMainWindowDestroyed() {
    // 1. saveOptionFlags (settings file)
    restoreCapturedRamp();
}
