#pragma once
// The views of the active project document, as the lower layers reach
// them: the shell installs the updater at start-up; until then (and in
// tests that install none) an update goes nowhere.

#include <functional>

// The hints that document and driver code sends.
inline constexpr int kHintIONamesChanged = 11;
inline constexpr int kHintDriverConfigReloaded = 40;

// Updates every view of the active project document with the hint.
void UpdateActiveDocViews(int hint);
// Installs the updater (null: updates go nowhere again).
void SetDocViewsUpdater(std::function<void(int)> updater);
