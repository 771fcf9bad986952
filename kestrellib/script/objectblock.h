// ReadObjectBlock: reads the members of a block as objects the factory makes by keyword, each reading its
// own block, and adds them to a name table, a vector or a list. Reading stops before the block's "}" (left
// for the caller) or at the end of the input.
#pragma once

#include "core/list.h"
#include "core/stringhashtable.h"
#include "script/persistent.h"
#include "script/scriptreader.h"

#include <type_traits>
#include <vector>

namespace objectblock
{
template <typename T, typename KeyOf> void Add(StringHashTable<T, KeyOf>& table, T* object) { table.Insert(object); }
template <typename T> void Add(std::vector<T*>& vector, T* object) { vector.push_back(object); }
template <typename T> void Add(CList<T*>& list, T* object) { list.Append(object); }

template <typename T, typename KeyOf> T* ElementOf(StringHashTable<T, KeyOf>&);
template <typename T> T* ElementOf(std::vector<T*>&);
template <typename T> T* ElementOf(CList<T*>&);
} // namespace objectblock

template <typename Container> void ReadObjectBlock(ScriptReader& reader, Container& container, CFactory& factory)
{
  using T = std::remove_pointer_t<decltype(objectblock::ElementOf(container))>;
  while (!reader.AtBlockEnd())
  {
    CPersistent* made = nullptr;
    if (!reader.ReadNewObject(made, factory))
    {
      // A factory that made nothing and left the value's block alone: the block is not this one's members.
      if (reader.HasUnreadBlock())
        reader.SkipBlockTokens();
      continue;
    }
    // An object of another kind than the container holds cannot be kept; it is not leaked either.
    if (T* object = dynamic_cast<T*>(made))
      objectblock::Add(container, object);
    else
      delete made;
  }
}

// The current member's value, a block, read with ReadObjectBlock; its "}" is passed. A value that is no block
// is recorded as malformed and nothing is read.
template <typename Container> void ReadObjectBlockMember(ScriptReader& reader, Container& container, CFactory& factory)
{
  class CBlock : public CPersistent
  {
  public:
    CBlock(Container& container, CFactory& factory) : m_Container(container), m_Factory(factory) {}
    void ReadFile(ScriptReader& reader) override
    {
      if (!reader.BeginObjectBlock())
        return;
      ReadObjectBlock(reader, m_Container, m_Factory);
      reader.Advance(); // the "}", or the end of the input
      reader.EndObjectBlock();
    }

  private:
    Container& m_Container;
    CFactory& m_Factory;
  };
  CBlock block(container, factory);
  reader.ReadObject(block);
}
