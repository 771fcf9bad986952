// CIdeologyEntry: a party of the player's country in the politics screen's ideology legend ("political_legend"),
// placed along the legend's curve, with its colour and name and the two party actions: support it, and outlaw it
// or recall it from outlawing (after a confirmation).
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "types/countrytag.h"

#include <cstdint>

class CCountry;
class CGuiObject;
class CIdeology;
class CInGameIdler;
class CPoliticsView;

class CIdeologyEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "political_legend_item";

  CIdeologyEntry(CPoliticsView& view, CInGameIdler* controller, const CCountryTag& country, const CIdeology& ideology,
                 int32_t index);
  ~CIdeologyEntry() override;

  // The outlaw button's look and state, the title's colour and the support button from the country again.
  void Refresh() override;
  // The party gains popularity and the country dissent; nothing at a popularity of 100 already.
  void OnSupport();
  // The outlaw or recall confirmation, the selection windows closed.
  void OnOutlaw();
  SToolTipText GetToolTip(const CGuiObject* element) const;

  const CIdeology& GetIdeology() const { return m_Ideology; }
  // The horizontal place the entry's elements were moved to.
  int32_t GetPlace() const { return m_Place; }
  // The place on the legend's curve of the ideology of that database index among count ideologies (the null one
  // counted), from the layout's cosine and horizontal offsets: the middle of the list furthest out.
  static int32_t CurvePlace(int32_t count, int32_t index, int32_t cosOffset, int32_t xOffset);

private:
  const CCountry* GetCountry() const;
  bool IsOutlawed() const;
  // The outlaw lock of a country that holds elections.
  bool IsInterventionPending() const;
  // The whole part of the dissent above which no party is supported.
  static int64_t SupportLimit();

  CCountryTag m_Country;
  CButtonObserverGlue<CIdeologyEntry> m_Support{this, &CIdeologyEntry::OnSupport};
  CButtonObserverGlue<CIdeologyEntry> m_Outlaw{this, &CIdeologyEntry::OnOutlaw};
  CInGameIdler* m_Controller;
  const CIdeology& m_Ideology;
  CPoliticsView& m_View;
  int32_t m_Index;
  int32_t m_Place = 0;
  CButtonBindings m_Bindings;
};
