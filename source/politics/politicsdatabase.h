// The politics databases as far as the country record asks of them so far: the governments, the government
// positions, and the law, national-idea and policy groups with their choices, each known by its key, which is
// also its token in the data language; and the ministers, found by their typed ids. A null object stands for
// none of each. The definitions and their effects come with the politics subsystem; until then they are
// added by hand.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "modifier/modifier.h"
#include "script/id.h"
#include "types/idtypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CCountry;
class CCountryTag;
class CIdeology;
class CMinisterType;

// A government, a law, a national idea or a policy.
class CPoliticsChoice
{
public:
  CPoliticsChoice() = default;
  CPoliticsChoice(const CString& key, int32_t token) : m_Key(key), m_Token(token) {}
  // The databases read from files keep choices of their own kinds here.
  virtual ~CPoliticsChoice() = default;
  CPoliticsChoice(const CPoliticsChoice&) = default;
  CPoliticsChoice& operator=(const CPoliticsChoice&) = default;

  const CString& GetKey() const { return m_Key; }
  // The key's token; 0 for the null choice.
  int32_t GetToken() const { return m_Token; }
  bool IsReal() const { return m_Token != 0; }

  // What the choice adds to its country's total.
  CModifier& GetModifier() { return m_Modifier; }
  const CModifier& GetModifier() const { return m_Modifier; }
  // Whether a country may take the choice; without a condition it always may.
  using Condition = std::function<bool(const CCountry&)>;
  bool IsConditionMet(const CCountry& country) const { return !m_Condition || m_Condition(country); }
  void SetCondition(Condition condition) { m_Condition = std::move(condition); }
  // A government's elections: whether it holds them and every how many months.
  bool AllowsElections() const { return m_ElectionTermMonths > 0; }
  int32_t GetElectionTermMonths() const { return m_ElectionTermMonths; }
  void SetElectionTermMonths(int32_t months) { m_ElectionTermMonths = months; }
  // A government's "valid_for_new_country": a country released as another's vassal takes it from its overlord.
  bool IsValidForNewCountry() const { return m_ValidForNewCountry; }
  void SetValidForNewCountry(bool valid) { m_ValidForNewCountry = valid; }
  // The ideologies a law lists as allowed to hold it; none listed allows every ideology.
  bool IsAllowedFor(const CIdeology& ideology) const;
  void AddAllowedIdeology(const CIdeology& ideology) { m_AllowedIdeologies.push_back(&ideology); }
  // For a government: whether it has the government position of the index (0 to 63).
  bool HasPosition(int32_t position) const
  {
    return position >= 0 && position < 64 && (m_Positions >> position & 1u) != 0;
  }
  void SetPosition(int32_t position, bool has)
  {
    if (position < 0 || position >= 64)
      return;
    m_Positions = has ? m_Positions | uint64_t{1} << position : m_Positions & ~(uint64_t{1} << position);
  }

private:
  CString m_Key;
  int32_t m_Token = 0;
  CModifier m_Modifier;
  Condition m_Condition;
  int32_t m_ElectionTermMonths = 0;
  bool m_ValidForNewCountry = false;
  std::vector<const CIdeology*> m_AllowedIdeologies;
  uint64_t m_Positions = 0;
};

// A law group, a national-idea group, a policy group or a government position, with its choices.
class CPoliticsGroup
{
public:
  CPoliticsGroup(const CString& key, int32_t token, int32_t index) : m_Key(key), m_Token(token), m_Index(index) {}
  // The databases read from files keep groups of their own kinds here.
  virtual ~CPoliticsGroup() = default;
  CPoliticsGroup(const CPoliticsGroup&) = delete;
  CPoliticsGroup& operator=(const CPoliticsGroup&) = delete;

  const CString& GetKey() const { return m_Key; }
  int32_t GetToken() const { return m_Token; }
  // The place in its database; the first (0) is never saved.
  int32_t GetIndex() const { return m_Index; }
  const CPoliticsChoice* AddChoice(const CString& key);
  // A choice made by a database read from a file, appended even when its key is there already.
  const CPoliticsChoice* AddChoice(std::unique_ptr<CPoliticsChoice> choice);
  // The choices in definition order.
  const std::vector<std::unique_ptr<CPoliticsChoice>>& GetChoices() const { return m_Choices; }
  // Exact key; null when the group has none of it.
  const CPoliticsChoice* FindChoice(const CString& key) const;
  bool HasChoice(const CPoliticsChoice* choice) const;

private:
  CString m_Key;
  int32_t m_Token;
  int32_t m_Index;
  std::vector<std::unique_ptr<CPoliticsChoice>> m_Choices;
};

class CPoliticsDataBase
{
public:
  enum EGroupKind : int32_t
  {
    LAW_GROUPS = 0,
    IDEA_GROUPS = 1,
    POLICY_GROUPS = 2,
    POSITIONS = 3,
    GROUP_KIND_COUNT = 4,
  };

  // Created empty on first use.
  static CPoliticsDataBase* GetInstance();
  static void DestroyInstance();

  // The null government, law, idea and policy.
  static const CPoliticsChoice& GetNullChoice();

  const CPoliticsChoice* AddGovernment(const CString& key) { return m_Governments.AddChoice(key); }
  const CPoliticsChoice* AddGovernment(std::unique_ptr<CPoliticsChoice> government)
  {
    return m_Governments.AddChoice(std::move(government));
  }
  const CPoliticsChoice* FindGovernment(const CString& key) const { return m_Governments.FindChoice(key); }

  // The groups of a kind, in definition order.
  CPoliticsGroup* AddGroup(EGroupKind kind, const CString& key);
  // A group made by a database read from a file; it holds its place among the kind's groups.
  CPoliticsGroup* AddGroup(EGroupKind kind, std::unique_ptr<CPoliticsGroup> group);
  const std::vector<std::unique_ptr<CPoliticsGroup>>& GetGroups(EGroupKind kind) const
  {
    return m_Groups[static_cast<size_t>(kind)];
  }
  int32_t GetGroupCount(EGroupKind kind) const { return static_cast<int32_t>(GetGroups(kind).size()); }
  // The group of the kind whose key is the token; null when none.
  const CPoliticsGroup* FindGroup(EGroupKind kind, int32_t token) const;
  // Null outside 0 .. count - 1.
  const CPoliticsGroup* GetGroupByIndex(EGroupKind kind, int32_t index) const;
  // The choices of a kind are numbered over its groups in definition order: the law, idea or policy of that
  // number (null outside), the number of a choice (-1 for one of no group of the kind), and how many there are.
  const CPoliticsChoice* GetChoiceByIndex(EGroupKind kind, int32_t index) const;
  int32_t GetChoiceIndex(EGroupKind kind, const CPoliticsChoice* choice) const;
  int32_t GetChoiceCount(EGroupKind kind) const;

private:
  CPoliticsDataBase() : m_Governments(CString("governments"), 0, 0) {}

  CPoliticsGroup m_Governments;
  std::vector<std::unique_ptr<CPoliticsGroup>> m_Groups[GROUP_KIND_COUNT];
};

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
  // The minister's type in the position of the index; null when it has none there. Not owned.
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
