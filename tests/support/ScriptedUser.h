#pragma once
// The scripted user: answers the program's message boxes and questions from
// a queue. A box that arrives when the queue is empty fails the test (except
// plain information boxes when tolerated), so every question a test causes is
// a question the test expected.

#include "platform/base/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // Queues the answer to the next box (IDYES, IDNO, IDOK ...).
    void Answer(int answer) { answers_.push_back(answer); }
    // Boxes with only an OK button are answered OK without a queued answer.
    void TolerateMessages(bool on = true) { tolerateOk_ = on; }

    // Every box shown so far, in order.
    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    int PendingAnswers() const { return static_cast<int>(answers_.size()); }
    // The texts of the boxes shown since the last call, in UTF-8, each
    // ended by ";".
    std::string NewTexts();

private:
    int handle(const MessageBoxRequest& r);

    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
    bool tolerateOk_ = false;
    size_t told_ = 0;
    MessageBoxHandler previous_;
};
