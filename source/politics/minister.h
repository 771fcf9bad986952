// The ministers a country may appoint to its government positions, found by their typed ids; the null minister
// stands for none.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "script/id.h"
#include "types/idtypes.h"

#include <cstdint>
#include <map>

class CCountryTag;
class CIdeology;
class CMinisterType;

// The suffix of a minister's portrait of a day: "_" year, month and day of two digits (1953.3.5: "_19530305").
CString DatedPortraitSuffix(const CTorDate& date);

// A minister, found by its id of type ID_TYPE; the null minister (the null id) stands for none.
class CMinister : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = MINISTER_ID_TYPE;

  // The null minister.
  CMinister() = default;
  // Entered under (ID_TYPE, number).
  explicit CMinister(uint32_t number);

  static const CMinister& GetNull();
  // The minister entered under (ID_TYPE, number); null when there is none.
  static CMinister* Find(uint32_t number);

  bool IsReal() const { return !GetId().IsNull(); }
  // The minister's type in the position of the index; the null minister type when it has none there. Not owned.
  const CMinisterType* GetPersonality(int32_t position) const;
  void SetPersonality(int32_t position, const CMinisterType* type) { m_Personalities[position] = type; }
  // The day the minister may first be appointed.
  const CTorDate& GetStartDate() const { return m_StartDate; }
  void SetStartDate(const CTorDate& date) { m_StartDate = date; }
  // The portrait in use, and the one read from the minister file (setting that one sets both).
  const CString& GetPictureName() const { return m_PictureName; }
  void SetPictureName(const CString& name) { m_PictureName = name; }
  const CString& GetBasePictureName() const { return m_BasePictureName; }
  void SetBasePictureName(const CString& name)
  {
    m_BasePictureName = name;
    m_PictureName = name;
  }
  // The positions a minister may hold are those it has a type for.
  bool CanTakePosition(int32_t position) const;
  // The day from which the minister is no longer available.
  const CTorDate& GetDeathDate() const { return m_DeathDate; }
  void SetDeathDate(const CTorDate& date) { m_DeathDate = date; }
  // The encyclopedia page and a plain number the file gives, kept for those who read them.
  const CString& GetWikiPage() const { return m_WikiPage; }
  int32_t GetBase() const { return m_Base; }
  // The minister's ideology (null for none), loyalty and whether it is a moral leader, whom no one replaces.
  const CIdeology* GetIdeology() const { return m_Ideology; }
  void SetIdeology(const CIdeology* ideology) { m_Ideology = ideology; }
  int32_t GetLoyalty() const { return m_Loyalty; }
  void SetLoyalty(int32_t loyalty) { m_Loyalty = loyalty; }
  bool IsMoralLeader() const { return m_MoralLeader; }
  void SetMoralLeader(bool moralLeader) { m_MoralLeader = moralLeader; }

  // The minister dies for the country of the tag: it leaves every position it holds there (which the country
  // fills by its own rule) and the country's possible ministers; the local player of that country is told
  // ("MINISTER_DEATH").
  void HandleDeath(const CCountryTag& tag);

  // "name"; the id is the block's key.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::map<int32_t, const CMinisterType*> m_Personalities;
  CTorDate m_StartDate;
  CTorDate m_DeathDate;
  CString m_WikiPage;
  int32_t m_Base = 0;
  CString m_PictureName;
  CString m_BasePictureName;
  const CIdeology* m_Ideology = nullptr;
  int32_t m_Loyalty = 0;
  bool m_MoralLeader = false;
};
