#pragma once
// Runs an action when the scope it was made in is left, by any path: a return,
// the end of the block or an exception. For state raised around a command
// that must come down again whatever the command does.

#include <utility>

template <typename TAction> class TOnScopeExit {
public:
    explicit TOnScopeExit(TAction action) : action_(std::move(action)) {}
    ~TOnScopeExit() { action_(); }
    TOnScopeExit(const TOnScopeExit&) = delete;
    TOnScopeExit& operator=(const TOnScopeExit&) = delete;

private:
    TAction action_;
};
