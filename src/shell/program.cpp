#include "shell/program.h"

#include "engine/ramp.h"
#include "integration/autostart.h"
#include "integration/hotkeys.h"
#include "integration/settings.h"
#include "platform/toolkit.h"
#include "shell/tray.h"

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
    registerModeHotkeys();
    loadSettings();
    putTrayIcon();  // also while the window is shown
    createDesktopShortcut();
}

void onMainWindowDestroyed() {
    saveOptionFlags();
    restoreCapturedRamp();
}
