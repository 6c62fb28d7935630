#pragma once
// The brightness slider and the Normal, Night and Game presets.

void onBrightnessChanged();
void setNormalMode();  // 100
void setNightMode();   // 70
void setGameMode();    // 150
