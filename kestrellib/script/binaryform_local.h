// What the binary token form's writers share.
#pragma once

#include "script/scripttoken.h"

#include <cstdint>

// Whether the binary form writes a key or a token of this type as its id alone: all but the literal and layout
// types, whose records carry a value read from the name, and the dynamic tokens, which travel by name.
inline bool IsBareBinaryId(int32_t id)
{
  switch (id)
  {
  case TOKEN_INTEGER:
  case TOKEN_DECIMAL:
  case TOKEN_BOOL:
  case TOKEN_STRING:
  case TOKEN_UNSIGNED:
  case TOKEN_FIXEDPOINT64:
  case TOKEN_NEWLINE:
  case TOKEN_TAB:
  case TOKEN_SPACE:
    return false;
  default:
    return id < TOKEN_FIRST_DYNAMIC;
  }
}
