#pragma once

// C++20 coroutines under their standard names. libc++ 13 (the web build's) has no <coroutine>
// yet; its <experimental/coroutine> holds the same types under std::experimental, which the
// compiler also accepts, so they are named into std here.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
