// The in-game screen's six country screens, made at the end of its start.
#include "screens/ingamescreen.h"

#include "screens/country/productionview.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/economy/economyview.h"
#include "screens/espionage/espionageview.h"
#include "screens/politics/politicsview.h"
#include "screens/technology/technologyview.h"

#include <memory>

// Can be called again on a running screen: whatever views exist are replaced as a whole.
void CInGameScreen::RebuildCountryScreens()
{
  // The old views go first, because their destructors remove their windows; the new ones then make
  // windows of the same types without the old standing beside them.
  for (std::unique_ptr<CCountryView>& view : m_CountryViews)
    view.reset();
  SetCountryView(CEconomyView::LIST_INDEX, std::make_unique<CEconomyView>(this));
  SetCountryView(CDiplomacyView::LIST_INDEX, std::make_unique<CDiplomacyView>(this));
  SetCountryView(CProductionView::LIST_INDEX, std::make_unique<CProductionView>(this));
  SetCountryView(CTechnologyView::LIST_INDEX, std::make_unique<CTechnologyView>(this));
  SetCountryView(CPoliticsView::LIST_INDEX, std::make_unique<CPoliticsView>(this));
  SetCountryView(CEspionageView::LIST_INDEX, std::make_unique<CEspionageView>(this));
  // Done once all six are stored. A slot may be empty, hence the test.
  for (std::unique_ptr<CCountryView>& view : m_CountryViews)
    if (view != nullptr)
      view->SetSkin();
}
