#pragma once
// A monitor's backlight level in per cent and in its own units.

// A level in per cent (0..100) in a monitor's units (0..maximum), rounded, and back.
int backlightUnits(int percent, int maximum);
int backlightPercent(int level, int maximum);
// A level read back within one step of the level set is the level set: some
// monitors round.
bool sameBacklightLevel(int shown, int sent);
