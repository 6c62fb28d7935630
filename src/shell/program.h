#pragma once

void programEntry();
void onMainWindowCreated();
void onMainWindowDestroyed();
