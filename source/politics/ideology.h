// The ideologies of "ideologies.txt": political currents gathered into ideology groups, each group with the
// faction it may carry and its point on the alignment plane. Ideologies are numbered across groups in file
// order from 1; the null ideology and the null group stand at index 0.
#pragma once

#include "config/scriptdatabase.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/point.h"
#include "core/string.h"
#include "gfx/color.h"
#include "modifier/modifier.h"
#include "politics/faction.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CIdeologyGroup;

// Its modifier values are what the ideology gives the countries that it rules.
class CIdeology : public CModifier
{
public:
  // Registers the key as a keyword of the data language.
  CIdeology(const CString& key, int32_t index, const CIdeologyGroup* group);

  const CString& GetKey() const { return m_Key; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  int32_t GetIndex() const { return m_Index; }
  // False only for the null ideology.
  virtual bool IsValid() const { return true; }
  const CIdeologyGroup* GetGroup() const { return m_Group; }
  const CColor& GetColor() const { return m_Color; }
  const CString& GetWikiPage() const { return m_WikiPage; }

  CString GetLocalisedName() const;
  // The country's own name of its party of the ideology ("<key>_<TAG>") when localised, else the ideology's.
  CString GetPartyName(const CCountryTag& tag) const;
  // The party name, with the ideology's name in brackets behind it when the two differ.
  CString GetPartyNameWithIdeology(const CCountryTag& tag) const;
  CString GetDescription() const;

  // "color", "wikipage"; every other key is a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Key;
  int32_t m_KeyToken;
  int32_t m_Index;
  const CIdeologyGroup* m_Group;
  CColor m_Color;
  CString m_WikiPage;
};

// "noIdeology": what a country without an ideology names.
class CNullIdeology : public CIdeology
{
public:
  static CNullIdeology* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullIdeology();
};

class CIdeologyGroup : public CPersistent
{
public:
  CIdeologyGroup(const CString& key, int32_t index);
  CIdeologyGroup(const CIdeologyGroup&) = delete;
  CIdeologyGroup& operator=(const CIdeologyGroup&) = delete;
  ~CIdeologyGroup() override;

  const CString& GetKey() const { return m_Key; }
  // The localised key, taken once; empty for the null group.
  const CString& GetName() const { return m_Name; }
  int32_t GetIndex() const { return m_Index; }
  virtual bool IsValid() const { return true; }
  // The null faction for a group without one, never null.
  CFaction* GetFaction() const;
  const CPoint<CFixedPoint>& GetPosition() const { return m_Position; }
  // In file order.
  const CList<CIdeology*>& GetIdeologies() const { return m_Ideologies; }
  CList<CIdeology*>::Iterator begin() const { return m_Ideologies.begin(); }
  CList<CIdeology*>::Iterator end() const { return m_Ideologies.end(); }

  // Reading the group's block numbers its ideologies from the counter, which it advances.
  void SetIdeologyCounter(int32_t* counter) { m_Counter = counter; }
  // "faction", "position"; every other key is an ideology of the group.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The ideologies read, in order, handed to the database that owns them.
  std::vector<std::unique_ptr<CIdeology>> TakeIdeologies() { return std::move(m_NewIdeologies); }

protected:
  // The null group's: no name is looked up.
  CIdeologyGroup(const CString& key, int32_t index, bool localise);

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Index;
  std::unique_ptr<CFaction> m_Faction;
  CPoint<CFixedPoint> m_Position;
  CList<CIdeology*> m_Ideologies;
  std::vector<std::unique_ptr<CIdeology>> m_NewIdeologies;
  int32_t* m_Counter = nullptr;
};

// "noIdeologygroup": the group of the null ideology, made before any database.
class CNullIdeologyGroup : public CIdeologyGroup
{
public:
  static CNullIdeologyGroup* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullIdeologyGroup();
};

class CIdeologyDataBase
{
public:
  // Created empty (the null ideology and group alone) on first use.
  static CIdeologyDataBase* GetInstance();
  static void DestroyInstance();

  // Reads "ideologies.txt" whole, in place of what was there; logs one "Ideology #" line per ideology.
  void Load(std::unique_ptr<ScriptReader> reader);

  // Exact key; null when none has it; the later of a repeated key.
  CIdeology* GetIdeology(const CString& key) const { return m_Ideologies.Find(key); }
  // Null outside the database.
  CIdeology* GetIdeologyByIndex(int32_t index) const { return m_Ideologies.GetByIndex(index); }
  // The null ideology included.
  int32_t GetIdeologyCount() const { return m_Ideologies.GetCount(); }
  const CIdeology& GetNullIdeology() const { return *CNullIdeology::GetInstance(); }
  // The null group first.
  const std::vector<CIdeologyGroup*>& GetIdeologyGroups() const { return m_Groups; }
  // The first group of the key; null when none has it.
  CIdeologyGroup* GetIdeologyGroup(const CString& key) const;
  // The faction of the key ("tag"); the null faction when none has it.
  CFaction* GetFactionByKey(const CString& key) const;
  // The last groups keyed exactly "allies" and "comintern", or the null group.
  CIdeologyGroup* GetAlliesGroup() const { return m_Allies; }
  CIdeologyGroup* GetCominternGroup() const { return m_Comintern; }

private:
  CIdeologyDataBase();
  void Clear();

  TScriptDataBase<CIdeology> m_Ideologies;
  std::vector<CIdeologyGroup*> m_Groups;
  std::vector<std::unique_ptr<CIdeologyGroup>> m_OwnedGroups;
  CIdeologyGroup* m_Allies;
  CIdeologyGroup* m_Comintern;
};
