// The spy card definitions of "spycards.txt": CSpyCardData (one spy a country can be given: name, gender,
// pictures, starting skill and its actions), CSatelliteCard (the satellite actions), CSpyAction (what a spy or a
// satellite can do: its chance, time, cost, target selection and effects), and CSpyCardDatabase, which owns them
// and finds an action by its key: a spy action's name followed by its card's id in decimal, a satellite
// action's name alone.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CAndTrigger;
class CCountry;
class CEffect;
struct CEventScope;

class CSpyAction : public CPersistent
{
public:
  enum ESelection : int32_t
  {
    SELECTION_PROVINCE = 0,
    SELECTION_REGION = 1,
    SELECTION_COUNTRY = 2,
    SELECTION_NONE = 3,
  };

  CSpyAction();
  ~CSpyAction() override;

  const CString& GetName() const { return m_Name; }
  const CString& GetKey() const { return m_Key; }
  void SetKey(const CString& key) { m_Key = key; }
  int32_t GetSkillMin() const { return m_MinimumSkill; }
  int32_t GetTime() const { return m_Time; }
  int32_t GetChance() const { return m_Chance; }
  int32_t GetCost() const { return m_Cost; }
  int32_t GetSelection() const { return m_Selection; }
  int32_t GetMissionDuration() const { return m_MissionDuration; }
  CFixedPoint GetChanceSkillAdd() const { return m_ChanceSkillAdd; }
  bool IsOffensive() const { return m_Offensive; }
  const std::vector<CString>& GetCheckTarget() const { return m_CheckTarget; }
  const CAndTrigger& GetAllowedTrigger() const { return *m_Allow; }
  const CEffect& GetEffect() const { return *m_Effect; }
  // mission_duration × (1 + the country's two duration modifiers), the fraction cut off.
  int32_t GetDuration(const CCountry& country) const;
  CString GetLocalisedTitle() const;
  CString GetLocalisedDesc() const;
  // Runs the effect block on the scope.
  void Execute(CEventScope& scope) const;
  // The effect block's description for the scope, without the blanks around it.
  CString GetEffectsText(const CEventScope& scope) const;

  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Name;
  CString m_Key;
  int32_t m_MinimumSkill = 0;
  int32_t m_Time = 0;
  int32_t m_Chance = 0;
  int32_t m_Selection = SELECTION_NONE;
  std::unique_ptr<CEffect> m_Effect;
  bool m_Offensive = false;
  std::vector<CString> m_CheckTarget;
  int32_t m_Cost = 0;
  int32_t m_MissionDuration = 0;
  std::unique_ptr<CAndTrigger> m_Allow;
  CFixedPoint m_ChanceSkillAdd;
};

// What a spy card and the satellite card share: worth, starting skill range, condition and actions.
class CSpyCardBase : public CPersistent
{
public:
  CSpyCardBase();
  ~CSpyCardBase() override;

  int32_t GetValue() const { return m_Value; }
  int32_t GetSkillMin() const { return m_SkillMin; }
  int32_t GetSkillMax() const { return m_SkillMax; }
  CFixedPoint GetBuyChance() const { return m_BuyChance; }
  bool IsWar() const { return m_War; }
  const CAndTrigger& GetAllow() const { return *m_Allow; }
  bool IsAllowed(const CEventScope& scope) const;
  const std::vector<std::unique_ptr<CSpyAction>>& GetSpyActions() const { return m_Actions; }

  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  // The debug lines of a completed action block.
  virtual void LogAction(const CSpyAction& action) const = 0;

  int32_t m_Value = 0;
  int32_t m_SkillMin = 0;
  int32_t m_SkillMax = 0;
  CFixedPoint m_BuyChance;
  std::unique_ptr<CAndTrigger> m_Allow;
  bool m_War = false;
  std::vector<std::unique_ptr<CSpyAction>> m_Actions;
};

class CSpyCardData : public CSpyCardBase
{
public:
  int32_t GetID() const { return m_Id; }
  const CString& GetName() const { return m_Name; }
  const CString& GetDesc() const { return m_Desc; }
  const CString& GetImage() const { return m_Image; }
  const CString& GetImageType() const { return m_ImageType; }
  // The pictures of the spies' folder whose names begin with the image type, in the folder's order.
  std::vector<CString> GetImages() const { return m_Images; }
  const CString& GetGender() const { return m_Gender; }
  bool IsSuperSpy() const { return m_SuperSpy; }
  CString GetCardName() const;

  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  void LogAction(const CSpyAction& action) const override;

  int32_t m_Id = 0;
  CString m_Name;
  CString m_Desc;
  CString m_Image;
  CString m_ImageType;
  std::vector<CString> m_Images;
  CString m_Gender;
  bool m_SuperSpy = false;
};

class CSatelliteCard : public CSpyCardBase
{
private:
  void LogAction(const CSpyAction& action) const override;
};

class CSpyCardDatabase
{
public:
  static constexpr uint32_t ACTION_BUCKETS = 511;

  // Created empty on first use.
  static CSpyCardDatabase& AccessInstance();
  static void DestroyInstance();

  // Reads "spycards.txt" of the common data folder.
  void Load();
  // Reads a file of the same form; the card list starts empty, the look-ups keep what they hold. A card after
  // which the reader counts an error ends the file with "Failed to read spydata.".
  void Load(ScriptReader& reader);

  // Null for an id no definition has.
  const CSpyCardData* GetCard(int32_t id) const;
  // In file order.
  const std::vector<const CSpyCardData*>& GetSpyCards() const { return m_Cards; }
  // Of two actions under one key the later; null for none.
  const CSpyAction* FindSpyAction(const CString& key) const;
  const CSpyAction* FindSpyAction(const CString& name, int32_t card) const;
  // Null when the file had none.
  const CSatelliteCard* GetSatelliteCard() const { return m_Satellite; }
  // A definition the country does not own yet, drawn from the game generator; null without a draw when the
  // country owns one of each.
  const CSpyCardData* PickRandomCard(const CCountryTag& owner) const;

private:
  void AddAction(const CSpyAction& action);

  std::vector<std::unique_ptr<CPersistent>> m_Owned;
  std::vector<const CSpyCardData*> m_Cards;
  std::map<int32_t, const CSpyCardData*> m_ById;
  // Each bucket newest first.
  std::array<std::vector<const CSpyAction*>, ACTION_BUCKETS> m_Buckets;
  int32_t m_ActionCount = 0;
  const CSatelliteCard* m_Satellite = nullptr;
};

// The Lua classes "CSpyCardDatabase", "CSpyCardData", "CSpyAction" and "CSpyCard".
const SLuaClass& GetSpyCardDatabaseLuaClass();
const SLuaClass& GetSpyCardDataLuaClass();
const SLuaClass& GetSpyActionLuaClass();
const SLuaClass& GetSpyCardLuaClass();
