// How the bound wrappers refuse an argument: they throw, and the binding raises the Lua error with the text
// once no C++ frame is left for the interpreter's long jump to skip. The text starts with the wrapper's name.
#pragma once

#include <cstdint>

namespace kestrel_lua
{
[[noreturn]] void ThrowWrapperError(const char* wrapper, const char* reason);
// A zero-based index below the count, or the error "<wrapper>: index <i> is outside 0 to <count - 1>".
void CheckWrapperIndex(const char* wrapper, int64_t index, int64_t count);
} // namespace kestrel_lua
