// The espionage commands: the priority a country gives its spies in another (CChangeSpyPriority), the mission of
// those spies, possibly a spy card sent on an action (CChangeSpyMission), and a satellite action against another
// country (CChangeSatelliteMission). "actor" is the spying country, "target" the country spied on.
#pragma once

#include "commands/fieldcommand.h"
#include "core/string.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CChangeSpyPriority : public TFieldCommand<CChangeSpyPriority, KEYWORD_SPY_PRIORITY>
{
public:
  CChangeSpyPriority() = default;
  CChangeSpyPriority(const CCountryTag& actor, const CCountryTag& target, int32_t priority)
      : m_Priority(priority), m_Actor(actor), m_Target(target)
  {
  }

  int32_t GetPriority() const { return m_Priority; }
  const CCountryTag& GetActor() const { return m_Actor; }
  const CCountryTag& GetTarget() const { return m_Target; }

  // Two countries of the game, sent by the machine that plays the actor.
  bool IsValid() const override;
  // The actor's presence in the target takes the priority, unbounded.
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_PRIORITY, &CChangeSpyPriority::m_Priority),
                      Field(KEYWORD_ACTOR, &CChangeSpyPriority::m_Actor),
                      Field(KEYWORD_TARGET, &CChangeSpyPriority::m_Target)};
  }

private:
  int32_t m_Priority = 0;
  CCountryTag m_Actor;
  CCountryTag m_Target;
};

class CChangeSpyMission : public TFieldCommand<CChangeSpyMission, KEYWORD_SPY_MISSION>
{
public:
  CChangeSpyMission() = default;
  // A standing mission.
  CChangeSpyMission(const CCountryTag& actor, const CCountryTag& target, int32_t mission)
      : m_Mission(mission), m_Actor(actor), m_Target(target)
  {
  }
  // A spy card sent on an action (mission 14).
  CChangeSpyMission(const CCountryTag& actor, const CCountryTag& target, int32_t mission, int32_t card, int32_t skill,
                    const CString& key, int32_t province)
      : m_Mission(mission), m_Actor(actor), m_Target(target), m_Key(key), m_Card(card), m_Province(province),
        m_Skill(skill)
  {
  }

  int32_t GetMission() const { return m_Mission; }
  const CCountryTag& GetActor() const { return m_Actor; }
  const CCountryTag& GetTarget() const { return m_Target; }
  const CString& GetKey() const { return m_Key; }
  int32_t GetCard() const { return m_Card; }
  int32_t GetProvince() const { return m_Province; }
  int32_t GetSkill() const { return m_Skill; }

  // Two countries of the game, sent by the machine that plays the actor; a mission of 0 .. 14 that the pair may
  // have; for 14 a spy card the actor holds.
  bool IsValid() const override;
  // The mission and today's date; for 14 also the card's entry in the presence, the actor among the province's
  // spying countries and the card on its mission.
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_ID, &CChangeSpyMission::m_Mission), Field(KEYWORD_ACTOR, &CChangeSpyMission::m_Actor),
                      Field(KEYWORD_TARGET, &CChangeSpyMission::m_Target), Field(KEYWORD_KEY, &CChangeSpyMission::m_Key),
                      Field(KEYWORD_SPY_CARD, &CChangeSpyMission::m_Card),
                      ProvinceField(KEYWORD_PROVINCE, &CChangeSpyMission::m_Province, PROVINCE_OR_ZERO),
                      Field(KEYWORD_SKILL, &CChangeSpyMission::m_Skill)};
  }

private:
  int32_t m_Mission = 0;
  CCountryTag m_Actor;
  CCountryTag m_Target;
  CString m_Key;
  int32_t m_Card = 0;
  int32_t m_Province = 0;
  int32_t m_Skill = 0;
};

class CChangeSatelliteMission : public TFieldCommand<CChangeSatelliteMission, KEYWORD_SATELLITE_MISSION>
{
public:
  CChangeSatelliteMission() = default;
  CChangeSatelliteMission(const CCountryTag& actor, const CCountryTag& target, const CString& key,
                          const CString& region)
      : m_Actor(actor), m_Target(target), m_Key(key), m_Region(region)
  {
  }

  const CCountryTag& GetActor() const { return m_Actor; }
  const CCountryTag& GetTarget() const { return m_Target; }
  const CString& GetKey() const { return m_Key; }
  // The region's key, written only when set and read only when the map has the region; empty for none.
  const CString& GetRegion() const { return m_Region; }

  // Sent by the machine that plays the actor.
  bool IsValid() const override;
  // The satellite action's effects, with the target as THIS and the actor as FROM; nothing for an unknown key.
  void Execute() override;

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_ACTOR, &CChangeSatelliteMission::m_Actor),
                      Field(KEYWORD_TARGET, &CChangeSatelliteMission::m_Target),
                      Field(KEYWORD_KEY, &CChangeSatelliteMission::m_Key)};
  }

private:
  CCountryTag m_Actor;
  CCountryTag m_Target;
  CString m_Key;
  CString m_Region;
};
