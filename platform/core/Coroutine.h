// The coroutine vocabulary of the engine, from <coroutine> where the standard library
// has it, otherwise from the older <experimental/coroutine> of the same compiler
// (the browser build's libc++). Engine code names ws::coro::... only.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace ws::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ws::coro
#else
#include <experimental/coroutine>
namespace ws::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ws::coro
#endif
