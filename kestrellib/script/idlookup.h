// TIdLookup: the object an id names, kept from one look-up to the next while the registry changes nothing, for
// holders that ask for the same id every hour.
#pragma once

#include "script/id.h"

#include <cstdint>

template <typename T>
class TIdLookup
{
public:
  // What dynamic_cast<T*>(IdRegistry::Find(id)) gives. Only a found object is kept: every entry made or taken out
  // moves the registry's change count, which a kept answer must match.
  T* Find(const CID& id) const
  {
    if (id.IsNull())
      return nullptr;
    const uint64_t change = IdRegistry::GetChangeCount();
    if (m_Object != nullptr && m_Change == change && m_Id == id)
      return m_Object;
    m_Object = dynamic_cast<T*>(IdRegistry::Find(id));
    m_Change = change;
    m_Id = id;
    return m_Object;
  }

private:
  mutable T* m_Object = nullptr;
  mutable uint64_t m_Change = 0;
  mutable CID m_Id;
};
