// The governments of "governments.txt": the forms of government a country may have, each deciding which
// ideologies may rule, which cabinet seats exist, whether and how often the country holds elections, and what it
// adds to its country as a modifier. The null government stands at index 0, the file's follow from 1.
#pragma once

#include "config/scriptdatabase.h"
#include "core/date.h"
#include "core/string.h"
#include "politics/politicschoice.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGovernmentPosition;
class CIdeology;

// A choice of no group, without a cost or a condition.
class CGovernment : public CPoliticsChoice
{
public:
  // Registers the key as a keyword of the data language.
  CGovernment(const CString& key, int32_t index);

  // Months from one election to the next; 0 is a term for life.
  int32_t GetTermDuration() const { return m_Term; }
  bool AllowsElections() const { return m_Elections; }
  bool IsValidForNewCountry() const { return m_ValidForNewCountry; }
  bool AllowsIdeology(const CIdeology* ideology) const;
  const std::vector<const CIdeology*>& GetAllowedIdeologies() const { return m_AllowedIdeologies; }
  // The position's bit; false for every position when the government names none.
  bool HasPosition(const CGovernmentPosition* position) const;

  // The localised key.
  CString GetName() const override;
  // In its vassal form ("<key>_vassal") when asked for and localised.
  CString GetLocalisedName(bool vassal) const;
  CString GetDescription() const;
  // "<key>_ruler", then "_female", then "_vassal" when asked for and localised.
  CString GetRulerTitle(bool female, bool vassal) const;
  // For a country whose last election and suspension are given: "NEXT_ELECTION: <month> <day>, <year>" with
  // elections that are not suspended, else "ELECTIONS_SUSPENDED".
  CString GetElectionText(const CTorDate& lastElection, bool suspended) const;
  // The term ("TERM_DURATION" or "TERM_FOR_LIFE"), the elections, then the modifier's lines.
  CString GetTooltip(const CTorDate& lastElection, bool suspended) const;

  // "duration", "valid_for_new_country", "election", then an ideology's key, then a position's key; every other
  // key is a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // The text of the key with the suffix when it is localised, else the key unchanged.
  CString VassalVariant(const CString& key, bool vassal) const;

  int32_t m_Term = 0;
  std::vector<const CIdeology*> m_AllowedIdeologies;
  bool m_ValidForNewCountry = true;
  std::vector<bool> m_Positions;
  bool m_Elections = false;
};

// "nogovernment".
class CNullGovernment : public CGovernment
{
public:
  static CNullGovernment* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullGovernment();
};

class CGovernmentDatabase
{
public:
  static CGovernmentDatabase* GetInstance();
  static void DestroyInstance();

  // Reads "governments.txt" (after the ideologies and the positions) and logs "Government #n tag = ... name =
  // ...".
  void Load(std::unique_ptr<ScriptReader> reader);
  // Null when no government has the key.
  CGovernment* GetGovernment(const CString& key) const { return m_Governments.Find(key); }
  CGovernment* GetGovernmentByIndex(int32_t index) const { return m_Governments.GetByIndex(index); }
  // The null government first.
  const std::vector<CGovernment*>& GetGovernments() const { return m_Governments.GetEntries(); }

private:
  CGovernmentDatabase();

  TScriptDataBase<CGovernment> m_Governments;
};
