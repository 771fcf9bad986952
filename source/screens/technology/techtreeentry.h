// CTechTreeEntry: one technology of the shown folder in the technology screen's tree: its name and level, its
// research time and cost for the player's country, its categories and starting goods, a progress bar for one of
// several levels, and the background of its state. A click shows its details; a double click starts its research.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CCountry;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CTechnology;
class CTechnologyStatus;
class CTechnologyView;

// The research time in months with one decimal, yellow when the country's differs from the technology's own.
CString ResearchTimeText(const CTechnologyStatus& status, const CTechnology& technology);
// The cost of the level to come times one and the country's "<key>_cost" modifier, which goes no lower than the cap.
CFixedPoint ShownResearchCost(const CCountry& country, const CTechnology& technology, int32_t level);

class CTechTreeEntry
{
public:
  static constexpr const char* TEMPLATE = "tech_entry";
  // The state backgrounds, in the order they are bound.
  static constexpr const char* BACKGROUNDS[] = {"bg_finnished", "bg_endless",       "bg_oneshot",
                                                "bg_cant",      "bg_goal_selected", "bg_researching"};

  // The window made from its type and refreshed; the screen places it in its tree.
  CTechTreeEntry(CInGameIdler* controller, const CTechnology& technology, CTechnologyView* screen);
  // The window released, its items with it.
  ~CTechTreeEntry();
  CTechTreeEntry(const CTechTreeEntry&) = delete;
  CTechTreeEntry& operator=(const CTechTreeEntry&) = delete;

  // Every frame: the texts, items and background from the player's country.
  void Refresh();
  // The element is one of the entry's own that a tooltip describes.
  bool OwnsElement(const CGuiObject* element) const;
  // On the goals tab what reaching it as a goal takes; else the hovered figure explained, or the technology.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  void OnClicked();
  void OnDoubleClicked();

  const CTechnology& GetTechnology() const { return m_Technology; }
  CFixedWindow* GetWindow() const { return m_Window; }
  // The background the last refresh showed for the technology's state; null before one.
  const char* GetShownBackground() const { return m_Shown; }

private:
  void RefreshTexts(const CCountry& country, int32_t level);
  void RefreshBackground(const CCountry& country, int32_t level);
  void RefreshInitialCost();

  CButtonObserverGlue<CTechTreeEntry> m_Observer{
      this, &CTechTreeEntry::OnClicked, nullptr, nullptr, nullptr, nullptr, &CTechTreeEntry::OnDoubleClicked};
  const CTechnology& m_Technology;
  CInGameIdler* m_Controller;
  CFixedWindow* m_Window = nullptr;
  CTechnologyView* m_Screen;
  CButtonBindings m_Bindings;
  const char* m_Shown = nullptr;
};
