#pragma once

#include <gtest/gtest.h>

// Skips the rest of a test in the web build (under node), saying why: a browser starts no
// second process and runs no thread without cross-origin isolation.
#ifdef __EMSCRIPTEN__
#define SKIP_ON_THE_WEB(why) GTEST_SKIP() << "not on the web: " << why
#else
#define SKIP_ON_THE_WEB(why) static_cast<void>(0)
#endif

// The web build's GoogleTest has no death tests. In a release build EXPECT_DEBUG_DEATH only
// runs its statement, and so it does there.
#if !GTEST_HAS_DEATH_TEST && defined(NDEBUG) && !defined(EXPECT_DEBUG_DEATH)
#define EXPECT_DEBUG_DEATH(statement, regex) statement
#endif
