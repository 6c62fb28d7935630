#pragma once
// The extra dimming's level as the program's controls reach it, and Normal,
// which gives a normal screen: no ramp adjustment and no overlay.
struct ProgramState;

// Sets the level (0..90): the overlays follow and the level is stored. A level
// outside that range is refused and changes nothing: false.
bool setExtraDimmingLevel(ProgramState& state, int level);
int extraDimmingLevel(const ProgramState& state);

// The Normal preset on the ramp, the extra dimming to 0 and every backlight the
// program changed back to its own level, so one key always gives a normal screen.
void setNormalScreen(ProgramState& state);
