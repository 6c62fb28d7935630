#pragma once
// The red, green and blue sliders: each sets its own channel and applies all three.

void onRedChanged();
void onGreenChanged();
void onBlueChanged();
