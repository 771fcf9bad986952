// The rows of the economy screen's region list: a region's title (name, development, people, free workers and
// the button that opens or closes it), the row of its factory slots below an open title, and one slot: a
// factory of the player in one of the region's provinces, or an empty slot that offers to build.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CEconomyBuilding;
class CEconomyView;
class CGuiObject;
class CInGameIdler;
class CRegion;
class CSingleRegionEntryFactories;

class CSingleRegionEntry : public CStandardlistboxItem
{
public:
  using CStandardlistboxItem::CStandardlistboxItem;
  virtual bool IsTitle() const = 0;
  virtual void Update() = 0;
};

class CSingleRegionEntryTitle : public CSingleRegionEntry
{
public:
  static constexpr const char* TEMPLATE = "region_entry_title";

  CSingleRegionEntryTitle(CInGameIdler* controller, CEconomyView* view, const CRegion& region);
  ~CSingleRegionEntryTitle() override;

  bool IsTitle() const override { return true; }
  // The region's figures over all its provinces, owned or not.
  void Update() override;
  // Opens or closes the region; the list changes at the view's next update.
  void OnShowButton();
  SToolTipText GetToolTip(const CGuiObject* element) const;
  const CRegion* GetRegion() const { return &m_Region; }
  CSingleRegionEntryFactories* GetFactoriesRow() const { return m_Factories; }
  void SetFactoriesRow(CSingleRegionEntryFactories* row) { m_Factories = row; }
  void SetShowSprite(bool open);

private:
  CSingleRegionEntryFactories* m_Factories = nullptr;
  const CRegion& m_Region;
  CEconomyView* m_View;
  CInGameIdler* m_Controller;
  CButtonObserverGlue<CSingleRegionEntryTitle> m_ShowObserver{this, &CSingleRegionEntryTitle::OnShowButton};
  CButtonBindings m_Bindings;
};

class CSingleFactoryEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "factory_entry";

  // An empty slot has province 0 and no building.
  CSingleFactoryEntry(int32_t province, const CEconomyBuilding* building, CInGameIdler* controller, CEconomyView* view,
                      CGuiListbox* box, const CRegion& region);
  ~CSingleFactoryEntry() override;

  // One of four states, read from the building each time: empty, under construction, suspended, working. A
  // building gone from its province makes the slot empty and the list is built again.
  void Update();
  void OnFactoryClicked();
  void SetFactoryImage();
  void ShowBuildImage();
  void ShowSuspendedImage();
  void EnableSlot(bool enable);
  SToolTipText GetToolTip(const CGuiObject* element) const;
  // The building the entry was made with, or null once its tearing down or its stop was agreed to.
  const CEconomyBuilding* GetBuilding() const { return m_Building; }
  void ForgetBuilding() { m_Building = nullptr; }
  int32_t GetProvince() const { return m_Province; }
  const CRegion& GetRegion() const { return m_Region; }
  // The building is there with a level above 0, or under construction.
  bool HasPresentBuilding() const;
  void ClearSelection();

private:
  // False, with the building forgotten and the list to be built again, once it left its province.
  bool CheckBuilding();

  int32_t m_Province;
  const CEconomyBuilding* m_Building;
  CInGameIdler* m_Controller;
  CEconomyView* m_View;
  CGuiListbox* m_Box;
  const CRegion& m_Region;
  CCheckBoxObserverGlue<CSingleFactoryEntry> m_BoxObserver{this,    nullptr, &CSingleFactoryEntry::OnFactoryClicked,
                                                           nullptr, nullptr, nullptr,
                                                           nullptr};
  CGuiListbox* m_LevelBox = nullptr;
  CCheckBox* m_CheckBox = nullptr;
};

class CSingleRegionEntryFactories : public CSingleRegionEntry
{
public:
  static constexpr const char* TEMPLATE = "region_entry_factories";

  CSingleRegionEntryFactories(const CRegion& region, CEconomyView* view, CInGameIdler* controller);
  ~CSingleRegionEntryFactories() override;

  bool IsTitle() const override { return false; }
  void Update() override;
  // The region's factories of the player, then empty slots up to the define FACTORIES_PER_REGION.
  void FillFactories();
  bool ContainsElement(const CGuiObject* element) const;
  SToolTipText GetToolTip(const CGuiObject* element) const;
  CGuiListbox* GetFactoryBox() const { return m_Box; }
  int32_t GetEntryCount() const;
  CSingleFactoryEntry* GetEntry(int32_t index) const;

private:
  const CRegion& m_Region;
  CEconomyView* m_View;
  CInGameIdler* m_Controller;
  CGuiListbox* m_Box = nullptr;
};

// The province has an economy building of the kind "economy_building" standing or being built.
bool HasFactory(const class CProvince& province);
// The building is still the province's economy building: another machine's command may have removed it, and a
// row must not read it then.
bool StandsIn(const CEconomyBuilding* building, int32_t province);
