#pragma once
// A progress window with one line of status text and a Cancel button,
// shown while a long operation runs on the user-interface thread: the
// operation keeps control and lets the window serve waiting messages each
// time it sets a text. Code below the program's windows (the tag-server
// link) uses it through this interface; the program makes the window.

class ProgressTextWindow {
public:
    virtual ~ProgressTextWindow() = default;
    // Shows the text, then serves the messages that wait.
    virtual void ShowText(const char* text) = 0;
    virtual void Show(bool shown) = 0;
};
