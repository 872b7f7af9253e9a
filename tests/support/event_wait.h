#pragma once

// Waiting, with the events handled, until a check holds: what QTRY_VERIFY and QTRY_COMPARE do, for the tests.
//
// Qt's own QTRY_* macros cannot be used here. From Qt 6.8 on they turn the timeout into std::chrono::milliseconds
// and then store its count (a long) in an int, in code that the macro expands into the test itself: the compiler
// puts that narrowing in our file, and -Wconversion, which our code keeps as an error, stops the build. Turning
// the warning off around each use would hide a narrowing in the checked expressions too. So the waiting is done by
// QTest::qWaitFor, a function of Qt's own whose body stays in Qt's header, and the expressions are checked by
// QVERIFY and QCOMPARE, under every warning, with the messages a QTRY_* macro gives once it has waited.
//
// Each macro waits at most `timeoutMs` milliseconds (kTryTimeoutMs where none is named, as long as Qt's default)
// and, if the check still fails then, fails the test function as QVERIFY, QVERIFY2 or QCOMPARE would.

#include <QTest>

#ifndef VANTRIC_WAIT_SCALE
#define VANTRIC_WAIT_SCALE 1
#endif

namespace vantric {

// A build for another architecture (cmake/debian-cross.cmake) runs the tests and the program under emulation, several
// times slower, on a machine that may be busy besides: each longest wait for an event, after which it counts as
// missed, is VANTRIC_WAIT_SCALE times as long there (tests/CMakeLists.txt). The events waited for are the same.
inline constexpr int kWaitScale = VANTRIC_WAIT_SCALE;
constexpr int waitLimit(int milliseconds) {
    return milliseconds * kWaitScale;
}

inline constexpr int kTryTimeoutMs = waitLimit(5000);

} // namespace vantric

#define VANTRIC_TRY_VERIFY2_WITH_TIMEOUT(expr, message, timeoutMs)                                                     \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&] { return static_cast<bool>(expr); }, timeoutMs))                                      \
            QVERIFY2(expr, message);                                                                                   \
    } while (false)

#define VANTRIC_TRY_VERIFY_WITH_TIMEOUT(expr, timeoutMs)                                                               \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&] { return static_cast<bool>(expr); }, timeoutMs))                                      \
            QVERIFY(expr);                                                                                             \
    } while (false)

#define VANTRIC_TRY_VERIFY(expr) VANTRIC_TRY_VERIFY_WITH_TIMEOUT(expr, vantric::kTryTimeoutMs)

#define VANTRIC_TRY_COMPARE_WITH_TIMEOUT(actual, expected, timeoutMs)                                                  \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&] { return (actual) == (expected); }, timeoutMs))                                       \
            QCOMPARE(actual, expected);                                                                                \
    } while (false)

#define VANTRIC_TRY_COMPARE(actual, expected) VANTRIC_TRY_COMPARE_WITH_TIMEOUT(actual, expected, vantric::kTryTimeoutMs)
