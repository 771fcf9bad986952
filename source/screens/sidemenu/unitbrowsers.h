// The side bar's army, navy and air browsers: the player's top-level land units (and the children of the expanded
// ones), or the player's naval or air bases each followed by the units based there. While open a browser rebuilds
// its list once the count of rows it should have changes, and otherwise updates its rows.
#pragma once

#include "screens/sidemenu/browserentries.h"
#include "screens/sidemenu/sidemenu.h"

#include <cstdint>
#include <memory>

class CCountry;
class CGuiListbox;
template <typename T> class CList;

class CUnitBrowser : public CSideMenu
{
public:
  static constexpr const char* LIST = "unit_queue";

  bool Reload() override;
  void Show() override;
  // Rebuilt when the count of rows differs, else each row updated.
  void Refresh() override;

  void RebuildList();
  // The rows RebuildList would make now.
  int32_t CountRows() const;
  CGuiListbox* GetList() const;

protected:
  CUnitBrowser(CInGameIdler* controller, const char* windowTemplate, std::shared_ptr<ExpandedUnits> expanded);

  // The player's country; null without one.
  const CCountry* GetPlayer() const;
  // The rows of the units and, under each expanded one, its children one step deeper. At depth 0 a unit with a
  // parent is left out (it comes under its parent), and so is a top-level unit the browser does not take.
  void AddUnitRows(CGuiListbox& list, const CList<CUnit*>& units, int32_t depth);
  int32_t CountUnitRows(const CList<CUnit*>& units, int32_t depth) const;
  static void UpdateRows(CGuiListbox& list);
  virtual bool TakesTopLevel(const CUnit& unit) const { return true; }
  virtual bool Indents() const { return false; }
  virtual void FillList(CGuiListbox& list) = 0;
  virtual int32_t CountAll() const = 0;

  std::shared_ptr<ExpandedUnits> m_Expanded;
};

class CSideMenuArmy : public CUnitBrowser
{
public:
  static constexpr const char* TEMPLATE = "sidebar_army";
  CSideMenuArmy(CInGameIdler* controller, std::shared_ptr<ExpandedUnits> expanded);

protected:
  bool TakesTopLevel(const CUnit& unit) const override;
  bool Indents() const override { return true; }
  void FillList(CGuiListbox& list) override;
  int32_t CountAll() const override;
};

// The navy and air browsers: base rows, each followed by the units based there from depth 1.
class CBaseUnitBrowser : public CUnitBrowser
{
protected:
  CBaseUnitBrowser(CInGameIdler* controller, const char* windowTemplate, std::shared_ptr<ExpandedUnits> expanded,
                   bool naval);
  void FillList(CGuiListbox& list) override;
  int32_t CountAll() const override;

private:
  const CList<CProvince*>* GetBases() const;
  bool m_Naval;
};

class CSideMenuNaval : public CBaseUnitBrowser
{
public:
  static constexpr const char* TEMPLATE = "sidebar_naval";
  CSideMenuNaval(CInGameIdler* controller, std::shared_ptr<ExpandedUnits> expanded)
      : CBaseUnitBrowser(controller, TEMPLATE, std::move(expanded), true)
  {
  }
};

class CSideMenuAir : public CBaseUnitBrowser
{
public:
  static constexpr const char* TEMPLATE = "sidebar_air";
  CSideMenuAir(CInGameIdler* controller, std::shared_ptr<ExpandedUnits> expanded)
      : CBaseUnitBrowser(controller, TEMPLATE, std::move(expanded), false)
  {
  }
};
