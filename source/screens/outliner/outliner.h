// COutLiner: the panel beside the map that lists, in fourteen groups the player switches on and off, the player's
// battles, armies, fleets, air units, allied objectives, bombings, spies, revolt-prone provinces, deployments,
// theatres and constructions. The top bar owns it, opens and closes it with its outliner button and refreshes it
// while it is shown. Which groups are wanted, and whether the panel is open (15), is the settings' "outliner"
// list. A refresh gathers what each group should hold and rebuilds the list only when some group changed;
// otherwise the rows refresh their values in place.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/outliner/outlinermembers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CButton;
class CCheckBox;
class CCountry;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameIdler;
class COutLiner;
struct SOutLinerContent;

struct SOutLinerGroup
{
  explicit SOutLinerGroup(int32_t group) : id(group) {}
  SOutLinerGroup(const SOutLinerGroup&) = delete;
  SOutLinerGroup& operator=(const SOutLinerGroup&) = delete;
  ~SOutLinerGroup() { DeleteMembers(); }

  void AddMember(COutLinerMember* member) { members.push_back(member); }
  void SetState(bool value) { shown = wanted = value; }
  bool IsShown() const { return shown; }
  bool IsWanted() const { return wanted; }
  void SetWanted(bool value) { wanted = value; }
  int32_t GetId() const { return id; }
  const std::vector<COutLinerMember*>& GetMembers() const { return members; }
  void DeleteMembers();

  int32_t id;
  bool shown = false;
  bool wanted = false;
  // Owned; the list box holds them while they are listed.
  std::vector<COutLinerMember*> members;
};

// A row of the configuration window's list: a group's title and its check box.
class CConfigMember : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "outliner_configuration_entry";

  CConfigMember(COutLiner& panel, CGui* gui, int32_t group, bool checked);
  ~CConfigMember() override;
  void OnChecked();
  void OnUnchecked();
  int32_t GetGroup() const { return m_Group; }

private:
  COutLiner& m_Panel;
  int32_t m_Group;
  CCheckBox* m_Box = nullptr;
  CCheckBoxObserverGlue<CConfigMember> m_Observer{
      this, nullptr, &CConfigMember::OnChecked, &CConfigMember::OnUnchecked, nullptr, nullptr, nullptr};
};

class COutLiner
{
public:
  static constexpr const char* WINDOW = "outliner";
  static constexpr const char* CONFIGURATION = "outliner_configuration";
  static constexpr const char* LIST = "outliner_list";
  // The screen's height less this, in whole rows of ROW_PITCH, is the tallest the list grows.
  static constexpr int32_t HEIGHT_MARGIN = 410;
  static constexpr int32_t ROW_PITCH = 18;
  // The toggles' element names by group; none for 0.
  static const char* const TOGGLE_NAMES[outliner::GROUP_OPEN];

  // Both windows built, the configuration list filled from the settings, and the panel opened when they say so.
  explicit COutLiner(CInGameIdler& controller);
  COutLiner(const COutLiner&) = delete;
  COutLiner& operator=(const COutLiner&) = delete;
  // The rows go; the windows are the manager's.
  ~COutLiner();

  void Open();
  void Close();
  bool IsVisible() const;
  // Nothing while the panel is hidden.
  void Refresh();
  void OpenConfiguration();
  // The configuration window hidden and the settings written.
  void OnConfigurationClose();
  void SetGroupWanted(int32_t group, bool wanted);
  SToolTipText GetTooltip(const CGuiObject* element) const;
  void SetAllToggles(bool on);
  // The first toggle of exactly that name; none: nothing.
  void SetToggle(const CString& name, bool on);

  // ((height − HEIGHT_MARGIN) / ROW_PITCH) × ROW_PITCH; a screen too low for that gets one row.
  static int32_t MaxListHeight(int32_t screenHeight);
  int32_t GetMaxListHeight() const { return m_MaxListHeight; }
  const SOutLinerGroup& GetGroup(int32_t group) const { return *m_Groups[static_cast<size_t>(group)]; }
  CFixedWindow* GetWindow() const { return m_Window; }
  CFixedWindow* GetConfigurationWindow() const { return m_Configuration; }
  CGuiListbox* GetList() const;
  CCheckBox* GetToggle(int32_t group) const { return m_Toggles[static_cast<size_t>(group)]; }
  // The list's height as last sized.
  int32_t GetListHeight() const { return m_ListHeight; }

  // What every group should hold now for the player's country.
  void Gather(SOutLinerContent& content) const;
  static void GatherUnits(SOutLinerContent& content, const CCountry& country);
  static void GatherCombats(SOutLinerContent& content, const CCountry& country);
  static void GatherCombatsOfType(CList<CCombat*>& list, const CCountry& country, int32_t kind);
  static void GatherRevolts(SOutLinerContent& content);
  static void GatherDeployments(SOutLinerContent& content, const CCountry& country);
  static void GatherConstructions(SOutLinerContent& content, const CCountry& country);
  static void GatherTheatres(SOutLinerContent& content, const CCountry& country);
  // The risks (thousandths) in the order of the provinces: the indexes of at most ten held ones, highest first
  // (ties in holding order). A risk of 0 is never held; with ten held, a higher risk replaces the first lower one.
  static std::vector<size_t> HoldRevoltRisks(const std::vector<int64_t>& risks);
  // The sub-unit types of each unit waiting in order: one row per composition, as the index of its first unit
  // and its count, in the order of the first units.
  static std::vector<std::pair<size_t, int32_t>> GroupCompositions(const std::vector<std::vector<int32_t>>& units);
  // Whether a shown group's rows no longer match the gathered content.
  bool HasChanged(int32_t group, const SOutLinerContent& content) const;

private:
  void BuildMembers(int32_t group, const SOutLinerContent& content);
  int32_t AddGroupRows(int32_t group, const std::vector<COutLinerMember*>& members);
  void LayOut();
  void Size(int32_t height);
  const CTitleMember* FindTitle(int32_t group) const;
  CCountry* PlayerCountry() const;

  CInGameIdler& m_Controller;
  CFixedWindow* m_Window = nullptr;
  int32_t m_MaxListHeight = ROW_PITCH;
  int32_t m_ListHeight = 0;
  std::array<std::unique_ptr<SOutLinerGroup>, outliner::GROUP_COUNT> m_Groups;
  CFixedWindow* m_Configuration = nullptr;
  CButtonObserverGlue<COutLiner> m_CloseObserver{this, &COutLiner::OnConfigurationClose};
  CButton* m_Bottom = nullptr;
  std::array<CCheckBox*, outliner::GROUP_OPEN> m_Toggles{};
};
