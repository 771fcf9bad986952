// CShipBuilder: the production screen's ship designer, in which the player orders ships: a hull chosen from the
// possible ships, a working design copied from one of the country's models, serial and parallel counts, the
// order's costs and time, and a port to build in. Its choices and counts are this machine's own.
#pragma once

#include "app/reloadregistry.h"
#include "core/point.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/buildcounts.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "script/id.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CHistoricalModel;
class CIcon;
class CInGameScreen;
class CProductionView;
class CSubUnit;
class CSlotData;
class CSubUnitDefinition;
class CButton;

// A ship of the type at the country's research levels: the level of each of its technologies and their sum. A
// type that limits its models counts its first model size + 1 technologies only.
struct SShipPreview
{
  SShipPreview(const CCountry& country, const CSubUnitDefinition& type);
  ~SShipPreview();
  std::unique_ptr<CSubUnit> ship;
  std::vector<int32_t> levels;
  int32_t levelSum = 0;
};

class CShipBuilder : public CReloadableInterface, public CBuildCounts
{
public:
  static constexpr const char* WINDOW_TYPE = "ship_builder_window";
  static constexpr int32_t SLOT_ICONS = 12;
  static constexpr int32_t OPTION_COUNT = 10;
  // The possible-ship list's filters.
  static constexpr int32_t FILTER_CARRIERS = 0;
  static constexpr int32_t FILTER_SURFACE = 1;
  static constexpr int32_t FILTER_SUBMARINES = 2;
  static constexpr int32_t FILTER_ALL = 3;

  // Its window under the controller's parent, hidden; the design is the player's country's model 0 without slots.
  // The controller and the production screen are not owned and outlive it.
  CShipBuilder(CInGameScreen* controller, const CString& windowType, CProductionView* production);
  ~CShipBuilder() override;

  bool OnFileChanged() override { return Reload(); }
  // The window made anew from its type, every element bound again.
  bool Reload();
  // The headline in the faction's font, the slot editor and the hover window closed, the filter back to all; the
  // hull, the counts and the destination as they were. Nothing when the layout lacks an element the designer
  // needs (one error line names it).
  void Show();
  void Hide();
  bool IsOpen() const;
  // Every frame while shown: the buttons' states, the order's costs and time, the counts.
  void Update();
  SToolTipText GetToolTip(CGuiObject* element) const;

  void Cancel();
  // One order per parallel ship of the serial count, at the destination (else the acting capital): the design's
  // fittings when it has slots, else the bare hull; with "add_cag" checked the carrier's air groups too, at the
  // acting capital.
  void Accept();
  void SetFilter(int32_t filter);
  // The type becomes the hull and the model the design (copied); no slot stays selected.
  void SetHull(const CSubUnitDefinition* hull, const CHistoricalModel* model);
  // The naval, buildable, non-component types, other ships before submarines before transports, the smaller hull
  // first, equal ones in the database's order, as the filter passes them.
  void RebuildPossibleShipList();
  // One entry per theatre of the player's with a headquarters and a naval base, in the country's order.
  void RebuildPortList();
  // The ships are built in the province; "theatre_label" names it.
  void SetDestination(int32_t province, const CID& theatre);
  // The listed port whose base is largest against the one before's working base.
  void ChooseBestPort();
  int32_t GetDestination() const { return m_Destination; }
  // Every slot of the design empty at level 0; the slots as the hull display last found them.
  void ClearSlots();
  void ApplyDefaultSlots();
  // The hull's room as the design uses it: filled slots and their weight, the carrier's wing slots; the slots kept
  // for "default".
  void RefreshHull();
  // The design's slots' components and levels, at most one per slot icon.
  void SaveDefaultSlots();
  // The design's slots and the ship's name into the hull's slot file of the player's country, and back; nothing
  // without a hull.
  void SaveSlotFile();
  void LoadSlotFile();
  // "load" only while the file is there.
  void UpdateLoadButton(const CString& path) const;
  // The hull's slot file of the player's country; empty without a hull.
  CString GetSlotFile() const;
  // The ship's name as the edit box holds it.
  CString GetShipName() const;
  void SetShipName(const CString& name) const;
  // A ship's cost per day: the hull at the preview's levels, and the components of the model's slots.
  static CFixedPoint GetShipCost(const CCountry& country, const SShipPreview& preview, const CHistoricalModel* model);

  // The hull display's twelve slot icons at rest, shown.
  void ResetSlotIcons();
  // The slot's icon drawn from the design's slot (its component's picture, or the empty one) and shown; nothing for
  // a slot the design lacks or one beyond the twelfth.
  void RefreshSlotIcon(int32_t slot);
  void RefreshSelectedSlotIcon() { RefreshSlotIcon(m_SelectedSlot); }
  // The slot's icon redrawn; with its stats, the component stat list filled for it.
  void SelectSlot(int32_t slot, bool withStats);
  // The slot editor opened on the slot: its models, the components that fit it; the slot's component and level
  // kept for a cancel. Nothing without a chosen model or for a slot the design lacks.
  void OpenSlot(int32_t slot);
  // The models of the slot's component the country has a picture of; none on a carrier for an ordinary weapon.
  void FillModelList(int32_t slot);
  // The slot editor's option icons: up to ten component types that the hull takes in the open slot, by kind.
  void FillOptionRow();
  // The option's component into the open slot, its model still to choose; refused while the component's ammunition
  // store is another type's of the design and the slot holds a component.
  void ChooseOption(int32_t option);
  // The open slot takes the component at that model.
  void ChooseComponentModel(const CSubUnitDefinition& component, int32_t level);
  // The slot editor closes; a slot left without a model gets back what it held.
  void ApplySlotEditor();
  // The slot editor closes and the slot gets back what it held.
  void CancelSlotEditor();
  // "modelstat_list": the stats of the component at that model (none without a component).
  void FillComponentStats(const CSubUnitDefinition* component, int32_t level);
  // "shipstat_list" and "shipstat_sensor_list": the stats of the hull at the chosen model with the design's slots.
  void RefreshShipStats();
  // The hover window over the slot: its model's picture, name and stats, beside the mouse.
  void ShowHoverWindow(int32_t slot);
  // The slot icons moved by the held arrow keys (all of them, or the open slot's); End writes their places into
  // the design and a layout file, Home lays them out in a row over the hull.
  void MoveSlotIcons();
  // What the design's filled slots weigh.
  int32_t GetDesignWeight() const;
  // The point of the hull's picture that the slots' places count from.
  CPoint<int32_t> GetSlotOrigin() const;

  int32_t GetSelectedSlot() const { return m_SelectedSlot; }
  // The open slot's component when it was opened.
  const CSubUnitDefinition* GetSelectedSlotComponent() const { return m_SelectedComponent; }
  const CSubUnitDefinition* GetOption(int32_t option) const
  {
    return option >= 0 && option < OPTION_COUNT ? m_Options[static_cast<size_t>(option)] : nullptr;
  }
  int32_t GetModelPick() const { return m_ModelPick; }
  const CString& GetHullPicture() const { return m_HullPicture; }
  // "slot" + index of the hull display, or "slotset" + index of the slot editor; null when the layout lacks it.
  CIcon* GetSlotIcon(int32_t slot) const;
  CIcon* GetOptionIcon(int32_t option) const;

  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  const CSubUnitDefinition* GetHull() const { return m_Hull; }
  const CHistoricalModel* GetChosenModel() const { return m_ChosenModel; }
  const CHistoricalModel& GetDesign() const { return *m_Design; }
  int32_t GetFilter() const { return m_Filter; }
  bool IsSlotEditorOpen() const { return m_SlotEditorOpen; }

private:
  void OnFilterCarriers() { SetFilter(FILTER_CARRIERS); }
  void OnFilterSurface() { SetFilter(FILTER_SURFACE); }
  void OnFilterSubmarines() { SetFilter(FILTER_SUBMARINES); }
  void OnFilterAll() { SetFilter(FILTER_ALL); }
  // The encyclopedia page of the chosen model: the game has no encyclopedia to open.
  // The chosen model's encyclopedia page in the browser; nothing without a model or a page key.
  void OnInfo();
  void OnSlotClicked(CButton* icon);
  void OnOptionClicked(CButton* icon);
  // The design changed: the open slot shown with its stats and models, the ship's stats again.
  void OnDesignChanged();
  // The hover window over the filled slot under the mouse, else hidden.
  void UpdateHoverWindow();
  // The slot's component at its level.
  const CHistoricalModel* GetSlotModel(const CSlotData& slot) const;
  void CreateAndBind();
  // The window's rows and bindings taken back, the window removed.
  void ReleaseWindow();
  // The first element of the layout the designer needs and lacks; null when none is missing.
  const char* FindMissingElement() const;
  CFixedWindow* GetPanel() const;
  CFixedWindow* GetEditor() const;
  void SetText(const char* name, const CString& text) const;
  CGuiListbox* GetList(const char* name) const;
  // The number of the player's theatres the port list offers.
  int32_t CountNavalTheatres() const;
  // The tooltip of an option icon of the slot editor.
  SToolTipText GetOptionToolTip(int32_t option) const;
  // The tooltip of the item of the designer's lists that holds the element; empty when none does.
  SToolTipText GetListItemToolTip(const CGuiObject* element) const;

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  CProductionView* m_Production;
  CButtonObserverGlue<CShipBuilder> m_EditorBackObserver{this, &CShipBuilder::CancelSlotEditor};
  CButtonObserverGlue<CShipBuilder> m_EditorOkObserver{this, &CShipBuilder::ApplySlotEditor};
  CButtonObserverGlue<CShipBuilder> m_InfoObserver{this, &CShipBuilder::OnInfo};
  CButtonObserverGlue<CShipBuilder> m_SlotObserver{this,    nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, &CShipBuilder::OnSlotClicked};
  CButtonObserverGlue<CShipBuilder> m_OptionObserver{this,    nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, &CShipBuilder::OnOptionClicked};
  CButtonObserverGlue<CShipBuilder> m_FilterCarriers{this, &CShipBuilder::OnFilterCarriers};
  CButtonObserverGlue<CShipBuilder> m_FilterSurface{this, &CShipBuilder::OnFilterSurface};
  CButtonObserverGlue<CShipBuilder> m_FilterSubmarines{this, &CShipBuilder::OnFilterSubmarines};
  CButtonObserverGlue<CShipBuilder> m_FilterAll{this, &CShipBuilder::OnFilterAll};
  CButtonObserverGlue<CShipBuilder> m_AcceptObserver{this, &CShipBuilder::Accept};
  CButtonObserverGlue<CShipBuilder> m_CancelObserver{this, &CShipBuilder::Cancel};
  CButtonObserverGlue<CShipBuilder> m_ClearObserver{this, &CShipBuilder::ClearSlots};
  CButtonObserverGlue<CShipBuilder> m_DefaultObserver{this, &CShipBuilder::ApplyDefaultSlots};
  CButtonObserverGlue<CShipBuilder> m_SaveObserver{this, &CShipBuilder::SaveSlotFile};
  CButtonObserverGlue<CShipBuilder> m_LoadObserver{this, &CShipBuilder::LoadSlotFile};
  const CSubUnitDefinition* m_Hull = nullptr;
  const CHistoricalModel* m_ChosenModel = nullptr;
  std::unique_ptr<CHistoricalModel> m_Design;
  // The slot editor's option icons: the component types they offer.
  std::array<const CSubUnitDefinition*, OPTION_COUNT> m_Options{};
  // The component and level of each slot when the hull display was last rebuilt.
  std::vector<std::pair<const CSubUnitDefinition*, int32_t>> m_DefaultSlots;
  int32_t m_SelectedSlot = -1;
  // The open slot's component and level when it was opened, for a cancel.
  const CSubUnitDefinition* m_SelectedComponent = nullptr;
  int32_t m_SelectedLevel = 0;
  // -1 while the open slot's new component waits for its model; else the model last chosen, or the slot whose hover
  // window was built last.
  int32_t m_ModelPick = 0;
  CString m_HullPicture;
  // The slot the hover window was last built for; -1 while it is hidden.
  int32_t m_HoverSlot = -1;
  int32_t m_Filter = FILTER_ALL;
  // The port province the ships are built in (0: the acting capital) and its theatre.
  int32_t m_Destination = 0;
  CID m_DestinationTheatre;
  bool m_SlotEditorOpen = false;
};
