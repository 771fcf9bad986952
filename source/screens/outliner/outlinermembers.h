// The outliner's rows: COutLinerMember, a row of the panel's list built from its window template in the scope
// "outliner", and its kinds: the group headings, the land, naval and air battles and the bombing raids, the
// armies, fleets and air units, the allied objectives, spies, revolt-prone provinces, deployments, theatres and
// constructions. A row fills its texts from one game object, refreshes them, answers the tooltips of its
// elements and acts when its "outliner_standard" button is clicked. Units are found again by id at every use;
// battles are used only while their province still lists them. Selection and camera moves are this machine's.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

#include <cstdint>
#include <vector>

class CBuilding;
class CBuildingDeployment;
class CCombat;
class CCombatant;
class CConstruction;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CLeader;
class CProvince;
class CSpyCard;
class CUnit;
struct SOutLinerContent;

namespace outliner
{
// The group numbers: the kinds' GetType, the panel's group records and the settings' list.
enum EGroup : int32_t
{
  GROUP_NONE = 0,
  GROUP_LAND_COMBAT = 1,
  GROUP_NAVAL_COMBAT = 2,
  GROUP_AIR_COMBAT = 3,
  GROUP_ARMIES = 4,
  GROUP_NAVIES = 5,
  GROUP_AIR_UNITS = 6,
  GROUP_ALLIED_OBJECTIVES = 7,
  GROUP_WE_BOMB = 8,
  GROUP_BOMBED = 9,
  GROUP_SPIES = 10,
  GROUP_REVOLTS = 11,
  GROUP_DEPLOYMENT = 12,
  GROUP_THEATRES = 13,
  GROUP_CONSTRUCTIONS = 14,
  // Only in the settings: the panel is open.
  GROUP_OPEN = 15,
  // The heading rows.
  GROUP_TITLES = 16,
  GROUP_COUNT = 17,
};

// A unit id of this first number names no unit.
constexpr uint32_t NO_UNIT_TYPE = 0xfffe;

// The localised text of a key with the outliner's source tag.
CString Localised(const CString& key);
// The unit of the id, or null (also for an id of NO_UNIT_TYPE).
CUnit* FindUnit(const CID& id);
// A unit's name as a row shows it: up to 21 characters whole, longer ones as their first 18 and "...".
CString ShortName(const CString& name);
// The side's leader of the highest rank, the first found on equal rank; null when no unit has one.
CLeader* BestLeader(const CCombatant* side);
// The ships of the side's fleets, the wings of its air units, the regiments (sub-units) of a list's land units.
int32_t CountShips(const CCombatant* side);
int32_t CountPlanes(const CCombatant* side);
int32_t CountRegiments(const CList<CUnit*>& units);
// The player's country index is among the side's countries.
bool IsOnSide(const CCombatant* side, int32_t countryIndex);
// The camera moved onto the province, which the controller also records.
void CentreOn(CInGameIdler& controller, CProvince* province);
// Whether the outliner shows a unit's children; this machine's choice, kept for the program by unit id.
bool IsExpanded(const CID& unit);
void SetExpanded(const CID& unit, bool expanded);
void ClearExpanded();
} // namespace outliner

// A group's title; the empty text outside 1 to 14.
CString GetOutlinerGroupTitle(int32_t index);

class COutLinerMember : public CStandardlistboxItem
{
public:
  static constexpr const char* SCOPE = "outliner";

  // The row window from the template, in the scope "outliner".
  COutLinerMember(CInGameIdler& controller, const char* rowTemplate);
  // The buttons' observers are taken back; the windows are the manager's.
  ~COutLinerMember() override;

  virtual int32_t GetType() const = 0;
  // Only the first text; numbers 0 and 1.
  virtual SToolTipText GetTooltip(const CGuiObject* element) = 0;
  // Kinds with an entry window: the row or the entry window holds it.
  virtual bool OwnsElement(const CGuiObject* element) const;
  // Whether the row's object is still there and listed in the record; true for kinds without such a test.
  virtual bool IsCurrent(const SOutLinerContent& content) const { return true; }
  // The row's object appended to its kind's collected list of the record.
  virtual void Collect(SOutLinerContent& content) const {}
  virtual CFixedWindow* GetEntryWindow() const { return m_Entry; }
  // The row's game object as the panel compares it with what it gathered; null for kinds without one.
  virtual const void* GetObject() const { return nullptr; }
  // The height the list gives the row.
  int32_t GetRowHeight() const;
  CInGameIdler& GetController() const { return m_Controller; }

protected:
  // The entry window built from its template, scoped, shifted right by the offset's x times the level and added
  // to the row window as "items".
  void CreateEntryWindow(const char* entryTemplate, int32_t indentLevel);
  void Bind(CFixedWindow* window, const char* button, CButtonObserver& observer);
  void SetRowText(const char* name, const CString& text) const;
  void SetEntryText(const char* name, const CString& text) const;
  static SToolTipText Tooltip(const CString& text);

  CInGameIdler& m_Controller;
  CFixedWindow* m_Entry = nullptr;

private:
  CButtonBindings m_Bindings;
};

// A group heading.
class CTitleMember : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_header_entry";

  CTitleMember(CInGameIdler& controller, int32_t group);
  int32_t GetType() const override { return outliner::GROUP_TITLES; }
  SToolTipText GetTooltip(const CGuiObject*) override { return SToolTipText(); }
  bool OwnsElement(const CGuiObject* element) const override;
  int32_t GetGroup() const { return m_Group; }

private:
  int32_t m_Group;
};

// The battle rows: the province's name, the state of the fight, the sides in the tooltip; a click selects the
// battle and centres the camera on it.
class CBattleMemberBase : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_combat_entry";

  CBattleMemberBase(CInGameIdler& controller, CCombat* combat);
  // The battle while its province still lists it; null once it has gone.
  virtual CCombat* GetCombat() const;
  const void* GetObject() const override { return m_Combat; }
  // Only its "entry_text", "outliner_standard" and "info_text".
  bool OwnsElement(const CGuiObject* element) const override;
  bool IsPlayerAttacking() const { return m_PlayerAttacks; }

protected:
  virtual void OnClick();
  // The selection cleared, the battle selected, the camera on its province.
  void SelectBattle(CCombat& combat);

  CCombat* m_Combat;
  CProvince* m_Province = nullptr;
  bool m_PlayerAttacks = false;
  CButtonObserverGlue<CBattleMemberBase> m_Click{this, &CBattleMemberBase::OnClick};
};

class CCombatMember : public CBattleMemberBase
{
public:
  // A battle of another kind leaves the row empty.
  CCombatMember(CInGameIdler& controller, CCombat* combat);
  int32_t GetType() const override { return outliner::GROUP_LAND_COMBAT; }
  // The progress: §G and the attacker's whole percentage for the attacker, §R and its negation otherwise.
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) override;
  bool IsCurrent(const SOutLinerContent& content) const override;
  void Collect(SOutLinerContent& content) const override;
  // p × 100 of the attacker's share in thousandths, rounded half away from zero.
  static int32_t WholePercent(int32_t share);
  // The tooltip's PROGRESS: p × 100 with one decimal, not negated.
  static CString ProgressText(int32_t share);
};

// Naval and air battles: the counts of both sides, the player's green.
class CCountedBattleMember : public CBattleMemberBase
{
public:
  CCountedBattleMember(CInGameIdler& controller, CCombat* combat, bool planes);
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) override;
  bool IsCurrent(const SOutLinerContent& content) const override;
  void Collect(SOutLinerContent& content) const override;
  int32_t GetAttackerCount() const { return m_AttackerCount; }
  int32_t GetDefenderCount() const { return m_DefenderCount; }

private:
  bool m_Planes;
  // -1 until the first Refresh writes them, so that it always writes.
  int32_t m_AttackerCount = -1;
  int32_t m_DefenderCount = -1;
};

class CNavalCombatMember : public CCountedBattleMember
{
public:
  CNavalCombatMember(CInGameIdler& controller, CCombat* combat) : CCountedBattleMember(controller, combat, false) {}
  int32_t GetType() const override { return outliner::GROUP_NAVAL_COMBAT; }
};

class CAirCombatMember : public CCountedBattleMember
{
public:
  CAirCombatMember(CInGameIdler& controller, CCombat* combat) : CCountedBattleMember(controller, combat, true) {}
  int32_t GetType() const override { return outliner::GROUP_AIR_COMBAT; }

protected:
  // Nothing while the combat view shows this very battle.
  void OnClick() override;
};

// A bombing raid: group 8 when the player's country is among the attackers, else 9.
class CBombCombatMember : public CBattleMemberBase
{
public:
  CBombCombatMember(CInGameIdler& controller, CCombat* combat);
  int32_t GetType() const override
  {
    return m_PlayerAttacks ? outliner::GROUP_WE_BOMB : outliner::GROUP_BOMBED;
  }
  // The raid while it is still its province's active one.
  CCombat* GetCombat() const override;
  SToolTipText GetTooltip(const CGuiObject*) override { return SToolTipText(); }
  bool IsCurrent(const SOutLinerContent& content) const override;
  void Collect(SOutLinerContent& content) const override;
};

// A new row of the battle kind 1, 2 or 3; null for any other kind.
COutLinerMember* CreateCombatOutlinerMember(CInGameIdler& controller, CCombat* combat, int32_t kind);

// The unit rows: the coloured name with its control group, a strength value, status icons and the expand button.
class CUnitMemberBase : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_unit_entry_bg";
  static constexpr const char* ENTRY_TEMPLATE = "outliner_top_unit_entry";

  // unit may be null for a base row (fleets and air units), which stands for the province's base.
  CUnitMemberBase(CInGameIdler& controller, CUnit* unit, CProvince* location, int32_t indentLevel);
  // The unit found again by its id, or null.
  CUnit* GetUnit() const;
  const CID& GetUnitId() const { return m_UnitId; }
  const void* GetObject() const override { return GetUnit(); }
  CProvince* GetLocation() const { return m_Location; }
  // The row shown as selected: the expand button's frame (2 expanded, else 1), then Refresh.
  void Select();
  // The entry text as last built.
  const CString& GetDisplayName() const { return m_DisplayName; }

protected:
  void OnClick();
  void OnExpand();
  // Moving, status flags and the leader icon; the expand button by the children.
  void RefreshIcons(const CUnit& unit) const;
  void RefreshExpandButton(bool hasChildren) const;
  // The common tooltip: key with COMMANDER and PROV, the move line, the supply line.
  CString UnitSummary(const CUnit& unit, const char* key, const char* moveKey) const;
  virtual bool IsExpandedNow() const;

  CID m_UnitId;
  mutable CUnit* m_Cached = nullptr;
  CProvince* m_Location = nullptr;
  CString m_DisplayName;
  int32_t m_ControlGroup = -1;
  float m_Strength = -1.0f;
  CButtonObserverGlue<CUnitMemberBase> m_Click{this, &CUnitMemberBase::OnClick};
  CButtonObserverGlue<CUnitMemberBase> m_Expand{this, &CUnitMemberBase::OnExpand};
};

class CArmyMember : public CUnitMemberBase
{
public:
  explicit CArmyMember(CInGameIdler& controller, CUnit* unit);
  int32_t GetType() const override { return outliner::GROUP_ARMIES; }
  // The coloured name and control group into "entry_text_hq" of a top unit, else "entry_text".
  void BuildEntryText();
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) override;
  bool IsCurrent(const SOutLinerContent& content) const override;
  void Collect(SOutLinerContent& content) const override;
  // The number of units above the unit.
  static int32_t CountAncestors(const CUnit& unit);
};

// Fleets and air units, or a province's naval or air base.
class CSeaAirMemberBase : public CUnitMemberBase
{
public:
  CSeaAirMemberBase(CInGameIdler& controller, CUnit* unit, CProvince* province, bool air);
  void BuildEntryText();
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) override;
  bool IsCurrent(const SOutLinerContent& content) const override;
  void Collect(SOutLinerContent& content) const override;

protected:
  bool IsExpandedNow() const override;
  int32_t BaseUnitCount() const;

private:
  bool m_Air;
  bool m_BaseRow;
};

class CNavyMember : public CSeaAirMemberBase
{
public:
  CNavyMember(CInGameIdler& controller, CUnit* unit, CProvince* province)
      : CSeaAirMemberBase(controller, unit, province, false)
  {
  }
  int32_t GetType() const override { return outliner::GROUP_NAVIES; }
};

class CAirMember : public CSeaAirMemberBase
{
public:
  CAirMember(CInGameIdler& controller, CUnit* unit, CProvince* province)
      : CSeaAirMemberBase(controller, unit, province, true)
  {
  }
  int32_t GetType() const override { return outliner::GROUP_AIR_UNITS; }
};

// A new CArmyMember for kind 4, a CNavyMember without a province for kind 5; null otherwise.
COutLinerMember* CreateUnitOutlinerMember(CInGameIdler& controller, CUnit* unit, int32_t kind);

// A province that allies ask the player to take or hold (flag set), or that the player asked them for.
class CAlliedObjectiveMember : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_allied_objective_entry";

  CAlliedObjectiveMember(CInGameIdler& controller, int32_t provinceId, bool requestedOfUs);
  int32_t GetType() const override { return outliner::GROUP_ALLIED_OBJECTIVES; }
  SToolTipText GetTooltip(const CGuiObject* element) override;
  bool OwnsElement(const CGuiObject* element) const override;
  bool IsCurrent(const SOutLinerContent& content) const override;
  int32_t GetProvinceId() const { return m_ProvinceId; }
  // The allies' display names: "§Y" name "§W", ", " between and " AND " before the last.
  static CString JoinAllies(const CList<int32_t>& countries);

private:
  void OnClick();

  int32_t m_ProvinceId;
  bool m_RequestedOfUs;
  CButtonObserverGlue<CAlliedObjectiveMember> m_Click{this, &CAlliedObjectiveMember::OnClick};
};

class CSpyMember : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_top_spy_entry_bg";
  static constexpr const char* ENTRY_TEMPLATE = "outliner_top_spy_entry";

  // The player's card of that index, looked up again at every use: cards come and go by the espionage rules.
  CSpyMember(CInGameIdler& controller, int32_t cardIndex);
  int32_t GetType() const override { return outliner::GROUP_SPIES; }
  // The target's name, or "spy_inactive" for a card placed nowhere.
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject* element) override;
  const CString& GetInfoText() const { return m_InfoText; }
  // A card's code name: its display name after the "/", the whole name without one.
  static CString CodeName(const CString& name);

private:
  const CSpyCard* FindCard() const;

  int32_t m_CardIndex;
  CString m_InfoText;
};

class CRevoltMember : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_top_revolts_entry_bg";
  static constexpr const char* ENTRY_TEMPLATE = "outliner_top_revolts_entry";

  CRevoltMember(CInGameIdler& controller, CProvince* province);
  int32_t GetType() const override { return outliner::GROUP_REVOLTS; }
  // The risk as a whole percentage, "% ".
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject*) override { return Tooltip(" "); }
  const void* GetObject() const override { return m_Province; }
  static CString RiskText(int64_t riskThousandths);

private:
  void OnClick();

  CProvince* m_Province;
  CButtonObserverGlue<CRevoltMember> m_Click{this, &CRevoltMember::OnClick};
};

class CDeploymentMember : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_top_deployment_entry_bg";
  static constexpr const char* ENTRY_TEMPLATE = "outliner_top_deployment_entry";

  CDeploymentMember(CInGameIdler& controller, const CUnit& unit, int32_t count);
  int32_t GetType() const override { return outliner::GROUP_DEPLOYMENT; }
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject*) override { return Tooltip(" "); }
  // The units the row stands for.
  int32_t GetWeight() const { return m_Count; }

private:
  CID m_UnitId;
  int32_t m_Count;
};

class CBuildingDeploymentMember : public COutLinerMember
{
public:
  // Used only while the player's deployment queue still holds it.
  CBuildingDeploymentMember(CInGameIdler& controller, const CBuildingDeployment& deployment);
  int32_t GetType() const override { return outliner::GROUP_DEPLOYMENT; }
  void Refresh() override;
  // "BUILDING_ARRIVAL" while it waits in the pool, else " ".
  SToolTipText GetTooltip(const CGuiObject* element) override;

private:
  const CBuildingDeployment* FindDeployment() const;

  const CBuildingDeployment* m_Deployment;
};

// A theatre's heading line (sub-unit type -1) or one of its missing sub-unit types.
class CTheatreMember : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_top_theatre_entry_bg";
  static constexpr const char* ENTRY_TEMPLATE = "outliner_top_theatre_entry";

  CTheatreMember(CInGameIdler& controller, CUnit& unit, int32_t subUnitType);
  int32_t GetType() const override { return outliner::GROUP_THEATRES; }
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject*) override { return Tooltip(" "); }
  bool IsHeading() const { return m_SubUnitType < 0; }
  int32_t GetSubUnitType() const { return m_SubUnitType; }
  const CID& GetUnitId() const { return m_UnitId; }
  // The theatre's missing sub-units of each type.
  static void MissingCounts(const CUnit& unit, std::vector<int32_t>& counts);

private:
  void OnClick();

  CID m_UnitId;
  int32_t m_SubUnitType;
  CButtonObserverGlue<CTheatreMember> m_Click{this, &CTheatreMember::OnClick};
};

class CConstructionMember : public COutLinerMember
{
public:
  static constexpr const char* TEMPLATE = "outliner_top_construction_entry_bg";
  static constexpr const char* ENTRY_TEMPLATE = "outliner_top_construction_entry";

  CConstructionMember(CInGameIdler& controller, CConstruction& construction);
  int32_t GetType() const override { return outliner::GROUP_CONSTRUCTIONS; }
  void Refresh() override;
  SToolTipText GetTooltip(const CGuiObject*) override { return SToolTipText(); }
  const void* GetObject() const override { return &m_Construction; }

private:
  void OnClick();

  CConstruction& m_Construction;
  CButtonObserverGlue<CConstructionMember> m_Click{this, &CConstructionMember::OnClick};
};
