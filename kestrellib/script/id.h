// CID: the typed id of game objects that scripts, saves and commands refer to. Ids from scripts have types
// up to 4712; ids made while the game runs take the type 4712 + the number of the machine that made them.
// In the data language an id is a block of "id" (the number) and "type".
#pragma once

#include "core/luaclass.h"

#include <cstddef>
#include <cstdint>

class CID
{
public:
  // The null id (0, 0).
  constexpr CID() = default;
  constexpr CID(uint32_t type, uint32_t number) : m_Type(type), m_Number(number) {}

  constexpr uint32_t GetType() const { return m_Type; }
  constexpr uint32_t GetNumber() const { return m_Number; }
  constexpr void SetType(uint32_t type) { m_Type = type; }
  constexpr void SetNumber(uint32_t number) { m_Number = number; }
  constexpr bool IsNull() const { return m_Type == 0 && m_Number == 0; }

  // (type << 16) + number in unsigned 32-bit arithmetic.
  constexpr uint32_t Hash() const { return (m_Type << 16) + m_Number; }

  friend constexpr bool operator==(const CID& a, const CID& b) = default;

private:
  uint32_t m_Type = 0;
  uint32_t m_Number = 0;
};

// The shared null id.
const CID& GetNullId();

// For standard hash containers keyed by CID.
struct CIDHash
{
  size_t operator()(const CID& id) const noexcept { return id.Hash(); }
};

// The Lua class "CID": a default constructor and no methods.
const SLuaClass& GetIDLuaClass();
