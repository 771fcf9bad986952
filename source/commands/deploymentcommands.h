// The commands that bring units into the world: an empty unit of a kind in a province, and a finished item of a
// country's deployment list deployed in a province or onto one of the country's units, or removed. Each names its
// country and is valid only while the sender controls it (and a deployment is that country's).
#pragma once

#include "commands/commandshape.h"
#include "net/command.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CCountry;
class CDeployment;

class CCreateUnitCommand : public CCommand
{
public:
  // The kinds "type" names.
  enum EKindNumber : int32_t
  {
    ARMY = 0,
    NAVY = 1,
    AIR = 2,
  };
  static constexpr int32_t NO_PROVINCE = -1;

  CCreateUnitCommand() : CCreateUnitCommand(CCountryTag(), CID(), NO_PROVINCE, ARMY, false, NO_PROVINCE) {}
  CCreateUnitCommand(const CCountryTag& country, const CID& unit, int32_t province, int32_t kind, bool clientOnly,
                     int32_t base);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A country of the table the sender controls, a province of the map, a kind of 0 to 2 and an id that is
  // neither null nor taken; never client_only, which no creator sets and which would make a unit on some
  // machines only.
  bool IsValid() const override;
  // An empty division, fleet or air group of the country in the province, named for its kind, a fleet or an air
  // group based in the base province; the random-mode flag is 1 meanwhile.
  void Execute() override;
  // "country", "province", "id", "type", "client_only" when set, "base".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CID& GetUnitId() const { return m_Unit; }

private:
  CCountryTag m_Country;
  int32_t m_Province = NO_PROVINCE;
  CID m_Unit;
  int32_t m_Kind = ARMY;
  bool m_ClientOnly = false;
  int32_t m_Base = NO_PROVINCE;
};

class CDeployUnitCommand : public CCommand
{
public:
  CDeployUnitCommand() : CDeployUnitCommand(CCountryTag(), CID(), CID(), 0) {}
  // target: the unit to join, the null id for none.
  CDeployUnitCommand(const CCountryTag& country, const CID& deployment, const CID& target, int32_t location);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The deployment is in the country's list. A target unit that exists must be the country's and the
  // deployment a unit's; without one the deployment must be allowed in the location, so that nothing is taken
  // off the list that its placement would not carry out. The id may instead name a division item of the
  // country's queue (no target) whose current unit has reached the "MINIMUM_DEPLOY" share of its work.
  bool IsValid() const override;
  // Without a target the deployment is placed in the location and leaves the list; with one, the country
  // places it by the target unit, which takes its sub-unit or adopts it. A queued division's unit is completed
  // at once, at the strength of its share of the work, and waits in the pool; the queue is priced again.
  void Execute() override;
  // "country", "id", "target", "location".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  const CID& GetDeploymentId() const { return m_Deployment; }
  const CID& GetTargetId() const { return m_Target; }
  int32_t GetLocation() const { return m_Location; }

private:
  CCountryTag m_Country;
  CID m_Deployment;
  CID m_Target;
  int32_t m_Location = 0;
};

class CRemoveDeploymentCommand : public CCommand
{
public:
  CRemoveDeploymentCommand() : CRemoveDeploymentCommand(0, CID()) {}
  // country: the index in the country table.
  CRemoveDeploymentCommand(int32_t country, const CID& deployment);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  bool IsValid() const override;
  // The deployment leaves the list and is destroyed with what it holds; nothing is refunded.
  void Execute() override;
  // "country" (the index), "id".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetCountryIndex() const { return m_Country; }
  const CID& GetDeploymentId() const { return m_Deployment; }

private:
  int32_t m_Country = 0;
  CID m_Deployment;
};

// The deployment of the id when it stands in the list of the country of the tag; null otherwise.
CDeployment* FindCountryDeployment(const CCountryTag& tag, const CID& id);
