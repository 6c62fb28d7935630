#include "shell/extra_dimming_level.h"

#include "backlight/backlights.h"
#include "controller/brightness.h"
#include "controller/settings_notice.h"
#include "overlay/extra_dimming.h"
#include "shell/program_state.h"

bool setExtraDimmingLevel(ProgramState& state, int level) {
    if (!isExtraDimmingLevel(level)) return false;
    reportUnsavedSettings(state.settingsNotice, setExtraDimming(state.extraDimming, level));
    return true;
}

int extraDimmingLevel(const ProgramState& state) {
    return state.extraDimming.level;
}

void setNormalScreen(ProgramState& state) {
    setNormalMode(state.adjustment, state.displays);
    setExtraDimmingLevel(state, 0);
    restoreBacklights(state.backlights);
}
