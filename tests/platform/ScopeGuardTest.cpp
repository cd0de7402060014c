/*
 * Checks the scope guards by what they leave behind: g_current shows which pointer is installed,
 * and two counters show which callbacks ran. Exceptions are thrown through the guards, so that a
 * normal end and an unwinding are both covered. g_current is shared, so the test using it sets it
 * first and clears it at its end.
 */
#include "platform/base/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int* g_current = nullptr;

// Hands back the value it replaces, so a second call with that value undoes the first.
int* setCurrent(int* value)
{
    int* previous = g_current;
    g_current = value;
    return previous;
}

// Leaves normally from inside an unwinding: its failure guard must not
// take the exception in flight for its own.
struct CleansUpWhileUnwinding {
    int& failures;
    ~CleansUpWhileUnwinding()
    {
        OnScopeFailure guard([this] { ++failures; });
    }
};

} // namespace

TEST(ScopeGuard, CurrentScopePutsThePreviousValueBackHoweverItEnds)
{
    int outer = 1, inner = 2;
    g_current = &outer;
    {
        CurrentScope scope(setCurrent, &inner);
        EXPECT_EQ(g_current, &inner);
        {
            CurrentScope nested(setCurrent, static_cast<int*>(nullptr));
            EXPECT_EQ(g_current, nullptr);
        }
        EXPECT_EQ(g_current, &inner);
    }
    EXPECT_EQ(g_current, &outer);
    EXPECT_THROW(
        {
            CurrentScope scope(setCurrent, &inner);
            throw std::runtime_error("x");
        },
        std::runtime_error);
    EXPECT_EQ(g_current, &outer);
    g_current = nullptr;
}

TEST(ScopeGuard, ExitRunsAlwaysFailureOnlyOnAnExceptionOfItsOwnScope)
{
    int exits = 0, failures = 0;
    {
        ScopeExit exit([&] { ++exits; });
        OnScopeFailure failure([&] { ++failures; });
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(failures, 0);

    EXPECT_THROW(
        {
            ScopeExit exit([&] { ++exits; });
            OnScopeFailure failure([&] { ++failures; });
            throw std::runtime_error("x");
        },
        std::runtime_error);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(failures, 1);

    // The count is already 1 and must stay so: no exception leaves the guard's own scope.
    EXPECT_THROW(
        {
            CleansUpWhileUnwinding cleanup{failures};
            throw std::runtime_error("x");
        },
        std::runtime_error);
    EXPECT_EQ(failures, 1);
}
