#pragma once
// Waiting in a window test for what the event loop brings about. QtTest's
// QTRY_ macros report a timeout to QtTest's own log and return from the
// function, which a GoogleTest case then counts as passed; these fail the
// case instead.

#include <gtest/gtest.h>

#include <QTest>

// Runs the event loop until `condition` holds, for at most `timeoutMs`; fails
// the case, and returns from it, when it does not.
#define ASSERT_EVENTUALLY(condition, timeoutMs)                                                                   \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, timeoutMs))                        \
        << "not so after " << (timeoutMs) << " ms: " #condition

// The same until `actual` equals `expected`, then compares them, so that a
// failure shows both.
#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                                         \
    do {                                                                                                          \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, timeoutMs));                    \
        ASSERT_EQ(actual, expected) << "after " << (timeoutMs) << " ms";                                          \
    } while (false)
