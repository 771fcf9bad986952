// CSpyCard: one spy a country owns, made from a card definition of the spy card database: its name and code
// name, picture, birth date and skill, and the state of the mission it is on. The owner finds its cards by their
// definition id; a country holds at most one card of each definition it was given by chance.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>

class CSpyCardData;

class CSpyCard
{
public:
  // The mission of the owner's spy presence in a country where one of its cards carries out an action.
  static constexpr int32_t PLACED_MISSION = 14;

  // An idle card of the definition; Randomise or the owner's reader fills in the rest.
  explicit CSpyCard(int32_t definition) : m_Definition(definition) {}

  int32_t GetID() const { return m_Definition; }
  // The definition, null when the database has none of the id.
  const CSpyCardData* GetDefinition() const;

  // Name, skill, picture and birth date of a new card, drawn from the game generator in a fixed order.
  void Randomise(const CCountryTag& owner);

  // "name/code name".
  const CString& GetNameText() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  // Before the first '/' (the whole text without one).
  CString GetName() const;
  // Between the first and the second '/'; empty without one.
  CString GetCodeName() const;
  CString GetSkillName() const;
  // The display name of the definition; empty without one.
  CString GetCardName() const;
  int32_t GetNameIndex() const { return m_NameIndex; }
  void SetNameIndex(int32_t index) { m_NameIndex = index; }
  // A file of the spies' picture folder, extension included; empty for none.
  const CString& GetPicture() const { return m_Picture; }
  void SetPicture(const CString& picture) { m_Picture = picture; }
  const CTorDate& GetBirthDate() const { return m_BirthDate; }
  void SetBirthDate(const CTorDate& date) { m_BirthDate = date; }
  int32_t GetSkill() const { return m_Skill; }
  void SetSkill(int32_t skill) { m_Skill = skill; }

  bool IsOnMission() const { return m_OnMission; }
  void SetOnMission(bool on) { m_OnMission = on; }
  // The country the card works in; the null tag while idle.
  const CCountryTag& GetTarget() const { return m_Target; }
  void SetTarget(const CCountryTag& target) { m_Target = target; }
  // The name of the spy action the card is engaged in.
  const CString& GetAction() const { return m_Action; }
  void SetAction(const CString& action) { m_Action = action; }
  bool IsExposed() const { return m_Exposed; }
  void SetExposed(bool exposed) { m_Exposed = exposed; }
  bool IsDetected() const { return m_Detected; }
  void SetDetected(bool detected) { m_Detected = detected; }
  bool IsDone() const { return m_Done; }
  void SetDone(bool done) { m_Done = done; }
  // Set when a command sends the card on a mission.
  bool IsMissionChanged() const { return m_MissionChanged; }
  void SetMissionChanged(bool changed) { m_MissionChanged = changed; }
  const CTorDate& GetFinishedMissionDate() const { return m_FinishedMissionDate; }
  void SetFinishedMissionDate(const CTorDate& date) { m_FinishedMissionDate = date; }
  // Idle again: no mission, the null target, no action, neither exposed nor detected.
  void ComeHome();

private:
  int32_t m_Definition = 0;
  CString m_Name;
  CString m_Picture;
  CTorDate m_BirthDate;
  bool m_OnMission = false;
  CCountryTag m_Target = NULL_COUNTRY_TAG;
  int32_t m_NameIndex = 0;
  int32_t m_Skill = 0;
  CString m_Action;
  bool m_Exposed = false;
  bool m_Detected = false;
  bool m_Done = false;
  bool m_MissionChanged = false;
  CTorDate m_FinishedMissionDate;
};
