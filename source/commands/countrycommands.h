// The commands by which a country's player changes its politics: the law of a law group (CChangeLawCommand), the
// national idea of an idea group (CChangeNIdeaCommand) or the policy of a policy group (CChangePolicyCommand).
// The three share one shape and one execution; each writes the base members, then the choice's number in its
// kind, the group's and the country's tag.
#pragma once

#include "core/luaclass.h"
#include "net/command.h"
#include "politics/politicschoice.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CCountry;
class CLaw;
class CLawGroup;
class CPolicy;
class CPolicyGroup;
class CSubUnit;

class CChangePoliticsCommand : public CCommand
{
public:
  bool IsControlCommand() const override { return false; }
  // A country, a real choice and its group (a choice of another group is refused), sent by the machine that
  // controls the country.
  bool IsValid() const override;
  // The choice takes the group's place in the country; its player hears of it; the modifiers, the production
  // queue's prices and the sub-units' strength and organisation follow.
  void Execute() override;

  void WriteMembers(ScriptWriter& writer) const override;
  // A number outside its database makes the command unreadable.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  const CPoliticsChoice* GetChoice() const { return m_Choice; }
  const CPoliticsGroup* GetGroup() const { return m_Group; }

protected:
  // verb names the choice in the debug lines ("law", "policy"); null writes none.
  CChangePoliticsCommand(int32_t type, EPoliticsKind kind, int32_t memberKey, const char* verb,
                         const CCountryTag& country, const CPoliticsChoice* choice, const CPoliticsGroup* group);

private:
  // The message to the country's player, on the player's machine only.
  void PostMessage(const CCountry& country) const;

  EPoliticsKind m_Kind;
  int32_t m_MemberKey;
  const char* m_Verb;
  CCountryTag m_Country;
  const CPoliticsChoice* m_Choice;
  const CPoliticsGroup* m_Group;
};

class CChangeLawCommand : public CChangePoliticsCommand
{
public:
  // The prototype: "---" and no law.
  CChangeLawCommand();
  // Logs "changing law create " where it is made.
  CChangeLawCommand(const CCountryTag& country, const CPoliticsChoice* law, const CPoliticsGroup* group);
  // The scripts' form, of a law and its group as they hold them.
  CChangeLawCommand(const CCountryTag& country, const CLaw* law, const CLawGroup* group);
  int32_t GetType() const override;
  // Logs again, as a new command would.
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
};

class CChangeNIdeaCommand : public CChangePoliticsCommand
{
public:
  CChangeNIdeaCommand();
  CChangeNIdeaCommand(const CCountryTag& country, const CPoliticsChoice* idea, const CPoliticsGroup* group);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
};

class CChangePolicyCommand : public CChangePoliticsCommand
{
public:
  CChangePolicyCommand();
  CChangePolicyCommand(const CCountryTag& country, const CPoliticsChoice* policy, const CPoliticsGroup* group);
  // The scripts' form.
  CChangePolicyCommand(const CCountryTag& country, const CPolicy* policy, const CPolicyGroup* group);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
};

// The manpower a sub-unit above its type's maximum strength gives back: the excess as a share of the type's
// "max_strength" times its manpower cost, each step cut to thousandths; nothing for a type without a maximum.
CFixedPoint GetExcessManpowerRefund(const CSubUnit& subUnit);

// The Lua classes "CChangeLawCommand" and "CChangePolicyCommand": each its constructor of a country, a choice and
// its group.
const SLuaClass& GetChangeLawCommandLuaClass();
const SLuaClass& GetChangePolicyCommandLuaClass();
