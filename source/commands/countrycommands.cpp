/*
 * Three thin command classes hand their type, kind, member key and debug word to a shared base,
 * which validates, serialises and executes for them. The choice and its group travel as index
 * numbers and become pointers again on reading, looked up by the kind the command was built with.
 * Execution stores the choice first, then tells the local player, recomputes modifiers, reprices
 * the construction queue and trims sub-units to their maxima, paying for trimmed manpower into the
 * pool. The order matters, since later steps work from what the earlier ones changed. The tables
 * and functions at the end describe the law and policy commands to Lua.
 */
#include "commands/countrycommands.h"

#include "commands/commandshape.h"
#include "core/log.h"
#include "country/country.h"
#include "country/government.h"
#include "economy/construction.h"
#include "log/logcategories.h"
#include "politics/law.h"
#include "politics/policy.h"
#include "messages/messagehandler.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <iterator>

namespace
{
CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The text of the key, or empty when no table holds it (an unknown key shows as itself).
CString LocaliseIfKnown(const CString& key)
{
  // A lookup that hands back the key itself counts as a miss, so a text that happens to equal its
  // key is treated as unknown too.
  const CString text = Localise(key);
  return text == key ? CString() : text;
}

// The choice's name for the country: its text under "<key>_<tag>" when there is one, else its own.
CString ChoiceName(const CPoliticsChoice& choice, const CCountryTag& country)
{
  // For a choice with the key "some_law" and the tag "ABC", "some_law_ABC" is tried first and
  // "some_law" is the fallback.
  const CString own = LocaliseIfKnown(choice.GetKey() + "_" + country.GetTag());
  return own.IsEmpty() ? Localise(choice.GetKey()) : own;
}

// The first white colour code of the description turned black; later ones stay.
CString Description(const CPoliticsChoice& choice)
{
  std::string text = Localise(choice.GetKey() + "_desc").GetCharPtr();
  // The hex escape ends at A7 because W is no hex digit; a letter from A to F in its place would
  // be swallowed into the escape. The colour letter is the character after the A7 byte, so
  // changing that one character keeps the length of the text.
  const size_t at = text.find("\xA7W");
  if (at != std::string::npos)
    text[at + 1] = 'b';
  return CString(text.c_str());
}

// The longest effect text, in chars, that PostMessage passes on; a text of exactly this length
// goes through whole.
constexpr size_t EFFECT_LIMIT = 10000;

const SLuaMember CHANGE_LAW_LUA_MEMBERS[] = {
    {"CChangeLawCommand", "(country, law, law group)", "CChangeLawCommand::CChangeLawCommand: the command to post"},
};
const SLuaMember CHANGE_POLICY_LUA_MEMBERS[] = {
    {"CChangePolicyCommand", "(country, policy, policy group)",
     "CChangePolicyCommand::CChangePolicyCommand: the command to post"},
};
} // namespace

CFixedPoint GetExcessManpowerRefund(const CSubUnit& subUnit)
{
  // The excess is measured against the sub-unit's own current maximum, while the share below
  // divides by the maximum of its definition; the two can differ. The subtraction is done in 64
  // bits so that it cannot overflow.
  const int64_t excess = int64_t{subUnit.GetManpowerStrength().GetRaw()} - subUnit.GetMaxManpowerStrength().GetRaw();
  const int64_t maximum = subUnit.GetDefinition().GetMaxManpowerStrength().GetRaw();
  // A type without a maximum has no share to give back.
  if (excess <= 0 || maximum <= 0)
    return CFixedPoint();
  // Raw values count thousandths, and each division drops the remainder. With an excess of 0.5
  // (raw 500), a maximum of 3 (raw 3000) and a cost of 2 (raw 2000), the share is 500 * 1000 /
  // 3000 = 166 and the refund 166 * 2000 / 1000 = 332, which is 0.332. Dividing only once at the
  // end would give 333, so merging the steps changes results.
  const int64_t share = excess * 1000 / maximum;
  return CFixedPoint::FromSaturatedRaw(share * subUnit.GetDefinition().GetBuildCostManpower().GetRaw() / 1000);
}

CChangePoliticsCommand::CChangePoliticsCommand(int32_t type, EPoliticsKind kind, int32_t memberKey,
                                               const char* verb, const CCountryTag& country,
                                               const CPoliticsChoice* choice, const CPoliticsGroup* group)
    : CCommand(type, false, 0, 0), m_Kind(kind), m_MemberKey(memberKey), m_Verb(verb), m_Country(country),
      m_Choice(choice), m_Group(group)
{
}

bool CChangePoliticsCommand::IsValid() const
{
  // Index 0 stands for no country. The null tests must stay ahead of the calls through the same
  // pointers, as a command made by a default constructor has neither choice nor group.
  if (m_Country.GetIndex() == 0 || m_Choice == nullptr || !m_Choice->IsValid() || m_Group == nullptr)
    return false;
  // Another group's choice would fill this group's place in the country.
  if (!m_Group->HasChoice(m_Choice))
    return false;
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country);
}

void CChangePoliticsCommand::Execute()
{
  // Only null pointers are tested here. That the choice belongs to the group and that the sender
  // controls the country is established by IsValid, not repeated in this method.
  CCountry* country = m_Country.GetCountry();
  if (country == nullptr || m_Choice == nullptr || m_Group == nullptr)
    return;
  // A null verb, as the idea command passes, skips the debug line.
  if (m_Verb != nullptr && IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "changing " << m_Verb << " " << m_Country.GetTag() << " " << m_Choice->GetKey()
                        << std::endl;
  switch (m_Kind)
  {
  case POLITICS_LAWS: SetLaw(*country, *m_Group, *m_Choice); break;
  case POLITICS_IDEAS: SetNIdea(*country, *m_Group, *m_Choice); break;
  case POLITICS_POLICIES: SetPolicy(*country, *m_Group, *m_Choice); break;
  default: country->SetPoliticsChoice(m_Kind, m_Group->GetIndex(), *m_Choice); break;
  }
  // This branch runs just where the country is the local player's, so a change to the game state
  // placed inside it would be made on that machine alone.
  if (IsLocalPlayersCountry(m_Country))
    PostMessage(*country);
  // The modifiers are rebuilt after the choice is stored and before prices and maxima are read, so
  // that the steps below see the effect of the new choice rather than the old one.
  country->RecomputeModifiers();
  for (CConstruction* item : country->GetConstructions())
    item->Reprice();
  // The refunds add up in a local copy that is written back once after the loop. Code inside the
  // loop that read the country's manpower would still see the amount from before.
  CFixedPoint pool = country->GetManpower();
  for (CUnit* unit : country->GetUnits())
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      if (subUnit->GetManpowerStrength() > subUnit->GetMaxManpowerStrength())
      {
        // The refund has to be worked out before the strength is cut, because it is computed from
        // the excess that the next line removes. The sum is held at zero or above. A type without
        // a maximum yields no refund, yet its strength is still trimmed.
        pool = std::max(pool + GetExcessManpowerRefund(*subUnit), CFixedPoint());
        subUnit->SetManpowerStrength(subUnit->GetMaxManpowerStrength());
      }
      // Organisation above the new maximum is cut without compensation; organisation below it is
      // left alone and not topped up.
      if (subUnit->GetMaxOrganisation() < subUnit->GetOrganisation())
        subUnit->SetOrganisation(subUnit->GetMaxOrganisation());
    }
  country->SetManpower(pool);
}

void CChangePoliticsCommand::PostMessage(const CCountry& country) const
{
  CString effect = m_Choice->BuildFullTooltip();
  // The cut counts chars, not words or lines, so a long tooltip can end in the middle of a
  // sentence.
  if (static_cast<size_t>(effect.GetLength()) > EFFECT_LIMIT)
    effect = CString(std::string(effect.GetCharPtr(), EFFECT_LIMIT).c_str());
  const TextVariableList variables = {{CString("LAWNAME"), ChoiceName(*m_Choice, m_Country)},
                                      {CString("DESC"), Description(*m_Choice)},
                                      {CString("EFFECT"), effect},
                                      {CString("POSITION"), Localise(m_Group->GetKey())}};
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("LAW_APPOINTED")), variables, country.GetCountryTag(),
                                 nullptr, CCountryTag()));
}

void CChangePoliticsCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // A missing choice or group is written as -1, which is no index of any table.
  writer.WriteMember(m_MemberKey, m_Choice != nullptr ? m_Choice->GetIndex() : -1);
  writer.WriteMember(KEYWORD_POSITION, m_Group != nullptr ? m_Group->GetIndex() : -1);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
}

void CChangePoliticsCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  // The choice's key differs between the commands and is known only at run time, which is why this
  // is a chain of comparisons and not a switch. The kind is not among the members: it comes from
  // the constructor of the command being read into, and it selects both the bound and the table.
  // When an index is not accepted, the pointer keeps its earlier value.
  int32_t index = 0;
  if (key == m_MemberKey)
  {
    if (ReadIndexMember(reader, index, GetPoliticsChoiceCount(m_Kind)))
      m_Choice = GetPoliticsChoiceByIndex(m_Kind, index);
  }
  else if (key == KEYWORD_POSITION)
  {
    if (ReadIndexMember(reader, index, GetPoliticsGroupCount(m_Kind)))
      m_Group = GetPoliticsGroup(m_Kind, index);
  }
  else if (key == KEYWORD_COUNTRY)
    ReadCountryMember(reader, m_Country);
  else
    CCommand::ReadMember(reader, key);
}

// --- The three kinds ---

namespace
{
void LogLawCreation(const CCountryTag& country, const CPoliticsChoice* law)
{
  // The null test keeps the prototype, which has no law, out of the log.
  if (law != nullptr && IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "changing law create " << country.GetTag() << " " << law->GetKey() << std::endl;
}
} // namespace

CChangeLawCommand::CChangeLawCommand()
    : CChangeLawCommand(CCountryTag(), static_cast<const CPoliticsChoice*>(nullptr),
                        static_cast<const CPoliticsGroup*>(nullptr))
{
}

CChangeLawCommand::CChangeLawCommand(const CCountryTag& country, const CPoliticsChoice* law,
                                     const CPoliticsGroup* group)
    : CChangePoliticsCommand(KEYWORD_CHANGE_LAW, POLITICS_LAWS, KEYWORD_LAW, "law", country, law,
                             group)
{
  LogLawCreation(country, law);
}

CChangeLawCommand::CChangeLawCommand(const CCountryTag& country, const CLaw* law, const CLawGroup* group)
    : CChangeLawCommand(country, static_cast<const CPoliticsChoice*>(law), static_cast<const CPoliticsGroup*>(group))
{
}

int32_t CChangeLawCommand::GetType() const { return KEYWORD_CHANGE_LAW; }

std::unique_ptr<CCommand> CChangeLawCommand::Clone(const CString& sourceName) const
{
  LogLawCreation(GetCountry(), GetChoice());
  return CloneWithFreshBase(*this, sourceName);
}

// Plain nullptr is enough here, as there is just one three-argument constructor to match.
CChangeNIdeaCommand::CChangeNIdeaCommand() : CChangeNIdeaCommand(CCountryTag(), nullptr, nullptr) {}

CChangeNIdeaCommand::CChangeNIdeaCommand(const CCountryTag& country, const CPoliticsChoice* idea,
                                         const CPoliticsGroup* group)
    : CChangePoliticsCommand(KEYWORD_CHANGE_IDEA, POLITICS_IDEAS, KEYWORD_NATIONAL_IDEA, nullptr,
                             country, idea, group)
{
}

int32_t CChangeNIdeaCommand::GetType() const { return KEYWORD_CHANGE_IDEA; }

std::unique_ptr<CCommand> CChangeNIdeaCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

CChangePolicyCommand::CChangePolicyCommand()
    : CChangePolicyCommand(CCountryTag(), static_cast<const CPoliticsChoice*>(nullptr),
                           static_cast<const CPoliticsGroup*>(nullptr))
{
}

CChangePolicyCommand::CChangePolicyCommand(const CCountryTag& country, const CPoliticsChoice* policy,
                                           const CPoliticsGroup* group)
    : CChangePoliticsCommand(KEYWORD_CHANGE_POLICY, POLITICS_POLICIES, KEYWORD_POLICY, "policy",
                             country, policy, group)
{
}

CChangePolicyCommand::CChangePolicyCommand(const CCountryTag& country, const CPolicy* policy,
                                           const CPolicyGroup* group)
    : CChangePolicyCommand(country, static_cast<const CPoliticsChoice*>(policy),
                           static_cast<const CPoliticsGroup*>(group))
{
}

int32_t CChangePolicyCommand::GetType() const { return KEYWORD_CHANGE_POLICY; }

std::unique_ptr<CCommand> CChangePolicyCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

const SLuaClass& GetChangeLawCommandLuaClass()
{
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. The member count is taken from the array and follows it when entries are added.
  static const SLuaClass luaClass = {"CChangeLawCommand", CHANGE_LAW_LUA_MEMBERS, std::size(CHANGE_LAW_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetChangePolicyCommandLuaClass()
{
  static const SLuaClass luaClass = {"CChangePolicyCommand", CHANGE_POLICY_LUA_MEMBERS,
                                     std::size(CHANGE_POLICY_LUA_MEMBERS)};
  return luaClass;
}
