// The main function of a suite that needs the program's application object (its style sheets,
// settings and translations) rather than a bare QApplication.
#pragma once

#include "app/zoapplication.h"

#include <QtTest>

// Runs TestClass under a ZoApplication.
#define ZO_TEST_MAIN(TestClass) ZO_TEST_MAIN_WITH(TestClass, ZoTest::NoScope)

// The same, with an object of type Scope made after the application and before the test object,
// and destroyed after the test object: what the suite needs around its whole run (the engine
// started, for instance).
#define ZO_TEST_MAIN_WITH(TestClass, Scope)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        ZoApplication app(argc, argv);                                                                                 \
        Scope scope;                                                                                                   \
        Q_UNUSED(scope);                                                                                               \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

namespace ZoTest {

// Nothing around the run.
struct NoScope
{};

} // namespace ZoTest
