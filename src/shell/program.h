#pragma once
// A run of the program: the entry, the window's created, first-shown,
// waits-for-input and being-destroyed handlers.
struct ProgramState;

void programEntry();
void onMainWindowCreated(ProgramState& state);
void onMainWindowFirstShown(ProgramState& state);
void onMainWindowWaitsForInput(ProgramState& state);
void onMainWindowDestroyed(ProgramState& state);
// Another start of the program handed over to this one.
void onShowRequested();
