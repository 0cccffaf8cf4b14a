// The coroutine types the routines are built on, from whichever header the standard library
// has: <coroutine>, or the coroutine TS's <experimental/coroutine> where the library has only
// that (the browser build's). Use co::coroutine_handle and co::suspend_always.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#else
#error "the standard library has neither <coroutine> nor <experimental/coroutine>"
#endif
