#pragma once
// Small guards for state that must be put back however a scope ends. Their
// actions run while an exception may be travelling: they must not throw.

#include <exception>
#include <utility>

// Makes a value the process-wide current one for the lifetime of the guard
// and puts the previous one back: the setter answers the previous value.
//   CurrentScope current(SetCurrentProject, project);
template <class T>
class CurrentScope {
public:
    using Setter = T* (*)(T*);
    CurrentScope(Setter set, T* value) : m_set(set), m_previous(set(value)) {}
    ~CurrentScope() { m_set(m_previous); }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Setter m_set;
    T* m_previous;
};

// Runs an action when the scope is left, however it is left.
//   ScopeExit reattach([&] { child->SetParent(this); });
template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

// Runs an action when the scope is left by an exception (and only then),
// before the exception travels on.
//   OnScopeFailure discard([&] { file.Abort(); });
template <class Action>
class OnScopeFailure {
public:
    explicit OnScopeFailure(Action action) : m_action(std::move(action)) {}
    ~OnScopeFailure()
    {
        if (std::uncaught_exceptions() > m_exceptions)
            m_action();
    }
    OnScopeFailure(const OnScopeFailure&) = delete;
    OnScopeFailure& operator=(const OnScopeFailure&) = delete;

private:
    Action m_action;
    int m_exceptions = std::uncaught_exceptions();
};
