// The in-game screen's six country screens, made at the end of its start.
#include "screens/ingamescreen.h"

#include "screens/country/productionview.h"
#include "screens/country/standinview.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/espionage/espionageview.h"
#include "screens/politics/politicsview.h"
#include "screens/technology/technologyview.h"

#include <memory>

namespace
{
// The screens other than diplomacy, production, technology, politics and espionage: their windows and automation
// areas (the economy's is 6, as 5 is the production screen's deployment).
struct SStandIn
{
  int32_t index;
  const char* mainWindow;
  const char* topWindow;
  int32_t area;
};
constexpr SStandIn STAND_INS[] = {{5, "country_economy", "topcolor_economy", 6}};
} // namespace

void CInGameScreen::RebuildCountryScreens()
{
  for (std::unique_ptr<CCountryView>& view : m_CountryViews)
    view.reset();
  for (const SStandIn& standIn : STAND_INS)
    SetCountryView(standIn.index,
                   std::make_unique<CStandInCountryView>(this, standIn.mainWindow, standIn.topWindow, standIn.area));
  SetCountryView(CDiplomacyView::LIST_INDEX, std::make_unique<CDiplomacyView>(this));
  SetCountryView(CProductionView::LIST_INDEX, std::make_unique<CProductionView>(this));
  SetCountryView(CTechnologyView::LIST_INDEX, std::make_unique<CTechnologyView>(this));
  SetCountryView(CPoliticsView::LIST_INDEX, std::make_unique<CPoliticsView>(this));
  SetCountryView(CEspionageView::LIST_INDEX, std::make_unique<CEspionageView>(this));
  for (std::unique_ptr<CCountryView>& view : m_CountryViews)
    if (view != nullptr)
      view->SetSkin();
}
