/*
 * Takes over the message box handler for the object's lifetime and answers from the queue, keeping
 * each request for later inspection. The destructor puts the previous handler back and fails the
 * test if answers are left over.
 */
#include "tests/support/ScriptedUser.h"

#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

ScriptedUser::ScriptedUser()
{
    previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& r) { return handle(r); });
}

ScriptedUser::~ScriptedUser()
{
    SetMessageBoxHandler(std::move(previous_));
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " queued answer(s) were never asked for";
}

int ScriptedUser::handle(const MessageBoxRequest& r)
{
    shown_.push_back(r);
    if (!answers_.empty()) {
        int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // Queued answers come first, so a tolerated box still uses one up if any is waiting.
    if (tolerateOk_ && (r.type & MB_TYPEMASK) == MB_OK)
        return IDOK;
    ADD_FAILURE() << "unexpected message box: \"" << r.text.c_str() << "\"";
    return DefaultMessageBoxAnswer(r.type);
}

std::string ScriptedUser::NewTexts()
{
    std::string said;
    for (; told_ < shown_.size(); ++told_)
        said += AnsiToUtf8(shown_[told_].text.view()) + ";";
    return said;
}
