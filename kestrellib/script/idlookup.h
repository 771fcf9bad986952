// TIdLookup: the object an id names, kept from one look-up to the next while no change of the registry can change
// it, for holders that ask for the same id every hour.
#pragma once

#include "script/id.h"

#include <cstdint>

// Moves with every change of the registry that can change what a look-up found before (see id.cpp); entries made
// under new ids leave it.
uint64_t GetIdRegistryFoundChangeCount();

template <typename T>
class TIdLookup
{
public:
  // What dynamic_cast<T*>(IdRegistry::Find(id)) gives. Only a found object is kept, until an entry is taken out,
  // one is entered under an id that has one or a table is emptied.
  T* Find(const CID& id) const
  {
    if (id.IsNull())
      return nullptr;
    const uint64_t change = GetIdRegistryFoundChangeCount();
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
