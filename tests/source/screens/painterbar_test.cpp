// The painter bar of the map tools: built hidden with its selectors hidden, its title and tooltips following the
// map's tool state, and its abort ending the tool. Nothing in the game shows it yet, so its operations are called
// as its buttons would.
#include "screens/painterbar/painterbar.h"

#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "screens/ingamescreen.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class PainterBarTest : public InGameScreenTest
{
protected:
  static std::string Title(const CPainterBar& bar) { return Text(bar.GetWindow(), "pbar_title"); }
  static std::string Tip(const CPainterBar& bar, const char* name)
  {
    const CGuiObject* element = bar.GetWindow()->GetInstantTextBox(name);
    if (element == nullptr)
      element = bar.GetWindow()->GetButton(name);
    return bar.GetToolTip(element).title.GetString();
  }
};
} // namespace

TEST_F(PainterBarTest, TheTitleNamesWhatTheToolCollectsItsTipHowManyAndAbortEndsTheTool)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CPainterBar* bar = screen.GetPainterBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetWindow(), nullptr);
  EXPECT_FALSE(bar->IsVisible()) << "nothing shows it";
  for (const char* name : {"sel_province", "sel_region", "sel_area", "sel_country"})
    EXPECT_FALSE(bar->GetWindow()->GetButton(name)->IsVisible()) << name;

  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  EXPECT_EQ(Title(*bar), "Painting: Province");
  bar->OnSelectRegion();
  EXPECT_EQ(tools.GetGranularity(), CMapTools::GRANULARITY_REGION);
  EXPECT_EQ(Title(*bar), "Painting: Region");
  bar->OnSelectCountry();
  EXPECT_EQ(Title(*bar), "Painting: Region") << "the granularity stays";
  tools.SetGranularity(7);
  bar->UpdateTitle();
  EXPECT_EQ(Title(*bar), "Painting: -");
  bar->OnSelectProvince();
  EXPECT_EQ(Title(*bar), "Painting: Province");

  EXPECT_EQ(Tip(*bar, "pbar_title"), "Provinces painted: -");
  tools.SetFilter(0, CCountryTag());
  tools.SetHighlightAll(1);
  for (const int32_t id : {1, 2, 3})
    ASSERT_TRUE(tools.HighlightProvince(id)) << id;
  EXPECT_EQ(Tip(*bar, "pbar_title"), "Provinces painted: 3");
  EXPECT_EQ(Tip(*bar, "sel_region"), "Paint whole regions");

  tools.SetActive(true);
  tools.SetChanged(false);
  bar->Show();
  EXPECT_TRUE(bar->IsVisible());
  bar->OnAbort();
  EXPECT_FALSE(tools.IsActive());
  EXPECT_TRUE(tools.IsChanged());
  EXPECT_EQ(tools.GetKeyword(), KEYWORD_NONE);
  EXPECT_FALSE(bar->IsVisible());

  // A new layout keeps the bar hidden with its selectors hidden.
  EXPECT_TRUE(bar->Reload());
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(bar->GetWindow()->GetButton("sel_region")->IsVisible());
}
