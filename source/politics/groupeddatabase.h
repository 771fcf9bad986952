// TGroupedDataBase: a definition family whose file declares groups of definitions, one top-level block per
// group holding one block per definition (the laws, the national ideas, the policies). The null group and the
// null definition stand at index 0 of their tables; the groups follow from 1 in file order, the definitions
// from 1 by one counter running across the groups. Each is found by its key, the one read last of a repeated
// key; a key that names none finds nothing.
//
// TGroup: constructed from (key, index); ReadFlag(reader, key token) takes a member that is a flag of the
// group and answers whether it was one; Append(definition) keeps it in the group's list.
// TDefinition: constructed from (group, key, index); a CPersistent that reads its own block.
#pragma once

#include "config/scriptdatabase.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <cstdint>
#include <memory>
#include <vector>

template <typename TGroup, typename TDefinition> class TGroupedDataBase
{
public:
  TGroupedDataBase(TGroup* nullGroup, TDefinition* nullDefinition) : m_Groups(nullGroup), m_Definitions(nullDefinition)
  {
  }

  TDefinition* FindDefinition(const CString& key) const { return m_Definitions.Find(key); }
  TGroup* FindGroup(const CString& key) const { return m_Groups.Find(key); }
  // Null outside the tables.
  TDefinition* GetDefinition(int32_t index) const { return m_Definitions.GetByIndex(index); }
  TGroup* GetGroup(int32_t index) const { return m_Groups.GetByIndex(index); }
  // The null entries included.
  int32_t GetDefinitionCount() const { return m_Definitions.GetCount(); }
  int32_t GetGroupCount() const { return m_Groups.GetCount(); }
  const std::vector<TDefinition*>& GetDefinitions() const { return m_Definitions.GetEntries(); }
  const std::vector<TGroup*>& GetGroups() const { return m_Groups.GetEntries(); }

  // The first pass: every group with its definitions, each definition reading its whole block. A member that
  // is no block (a group's flag apart) is reported and makes nothing. A second load starts afresh.
  void Load(ScriptReader& reader)
  {
    m_Groups.Clear();
    m_Definitions.Clear();
    ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& groupKey)
    {
      if (!in.HasUnreadBlock())
      {
        in.ReportMalformed();
        return;
      }
      TGroup* group = m_Groups.Add(std::make_unique<TGroup>(groupKey.GetString(), m_Groups.GetCount()));
      ReadBlockMembers(in, [this, group](ScriptReader& member, const ScriptToken& key)
      {
        if (group->ReadFlag(member, key.GetType()))
          return;
        if (!member.HasUnreadBlock())
        {
          member.ReportMalformed();
          return;
        }
        TDefinition* definition =
            m_Definitions.Add(std::make_unique<TDefinition>(*group, key.GetString(), m_Definitions.GetCount()));
        member.ReadObject(*definition);
        group->Append(definition);
      });
    });
  }

  // A later pass over the same file: read(definition, reader, key token) takes each member of a definition's
  // block, the definition being the one its key finds (the later of a repeated key). A group or a definition
  // that the first pass did not make is passed over whole.
  template <typename Read> void ReadAgain(ScriptReader& reader, Read&& read) const
  {
    ReadFileMembers(reader, [this, &read](ScriptReader& in, const ScriptToken& groupKey)
    {
      if (!in.HasUnreadBlock() || FindGroup(groupKey.GetString()) == nullptr)
        return;
      ReadBlockMembers(in, [this, &read](ScriptReader& member, const ScriptToken& key)
      {
        TDefinition* definition = member.HasUnreadBlock() ? FindDefinition(key.GetString()) : nullptr;
        if (definition == nullptr)
          return;
        ReadBlockMembers(member, [definition, &read](ScriptReader& value, const ScriptToken& valueKey)
        { read(*definition, value, valueKey.GetType()); });
      });
    });
  }

  // One line per definition in index order: "<label> #<index> tag = <key> name = <name> group = <group name>".
  void WriteDumpLines(const char* label) const
  {
    m_Definitions.WriteDumpLines(label, [](const TDefinition& definition)
    {
      return CString(" name = ") + definition.GetLocalisedName() + " group = " + definition.GetGroup().GetName();
    });
  }

private:
  TScriptDataBase<TGroup> m_Groups;
  TScriptDataBase<TDefinition> m_Definitions;
};
