#include "shell/command_target.h"

#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/tray.h"

CommandTarget commandTargetOf(ProgramState& state) {
    return {state.adjustment, state.displays, state.extraDimming, state.schedule, state.settingsNotice,
            state.backlights, state.pause,      state.onScreenLevel, state.identification,
            onShowRequested,  hideToTray,       exitApplication};
}

void onCommandReceived(ProgramState& state) {
    CommandTarget target = commandTargetOf(state);
    answerReceivedCommand(target);
}
