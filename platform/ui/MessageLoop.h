#pragma once
// The message pump of the widget layer. Posted messages wait in one queue
// and window timers in one timer queue; both are served by a pump pass,
// which also lets the toolkit handle its own events. Timers fire by the
// process clock's tick count (platform/base/Clock.h), so under a fake clock
// a test drives timers, posted messages and nested pumps in fake time:
// every Clock::Pump of a long operation runs one pass.

#include "platform/ui/Window.h"

#include <cstddef>

// Creates the toolkit's application object once (with the program's
// arguments, or none for tests); later calls do nothing. False when no
// display could be opened.
bool InitWidgetLayer(int argc = 0, char** argv = nullptr);
// For a run that shows no window (a print batch): the display plugin's
// notices of window features it lacks (an off-screen surface can neither
// raise a window nor pass its size hints on) and the toolkit's note that it
// chose a runtime folder of its own say nothing about the run, and stay out
// of standard error. Every other message of the toolkit goes on as before.
// Call before InitWidgetLayer.
void QuietWindowNotices();
// Whether the widget layer can open windows on this machine: a display, or
// the offscreen platform chosen through QT_QPA_PLATFORM.
bool WidgetDisplayAvailable();

// Whether a paint handler runs (of any window, however deep). A paint
// waits for nothing: while one runs, a pump pass delivers nothing (no
// input, no posted message, no timer: what it would deliver could free
// what the paint draws), a message box is shown only once the paint is
// over, a dialog is not run, and progress windows stay closed.
bool IsPaintActive();

// One pass: the toolkit's pending events, then the messages posted before
// the pass (a message posted during the pass waits for the next), then the
// timers that are due. Answers whether anything was delivered; nothing
// while a paint runs.
bool PumpWindowMessages();
// Serves the waiting messages one by one (the user's input and posted
// messages pass the application's PreTranslateMessage first, which may
// consume them; timers count as messages): with count above 0 as many
// passes as it takes to deliver that many, stopping early when none waits
// or at a quit; with 0 one pass, so that the queue is empty of what waited
// when it began (a message posted meanwhile waits for the next call, and a
// handler that keeps posting cannot hold the caller). Answers how many
// were delivered.
size_t PumpWaitingMessages(size_t count);
// Posted messages and due timers are waiting.
bool HasPendingMessages();
// Milliseconds until the next timer is due (0 when one is due); -1 when no
// timer runs.
long long NextTimerDueIn();

// A message to the application itself (no window): the application's
// PreTranslateMessage and OnThreadMessage see it.
BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
// Ends the message loop of the application after the current pass.
void PostQuitMessage(int exitCode);
// Whether a quit is pending; its exit code.
bool IsQuitPosted(int* exitCode = nullptr);

// Deletes the windows whose deletion had to wait until their event ended.
void FlushDeferredDeletes();
