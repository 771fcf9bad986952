// The map as the player knows it, with the fog of war on as a game starts: the political and the intelligence
// modes chosen with their menu-bar buttons dim the provinces the player knows little of.
#include "screens/ingamescreen.h"

#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

namespace
{
class MapModesGLTest : public SdlClickTest<InGameScreenTest>
{
};

TEST_F(MapModesGLTest, ThePoliticalAndIntelligenceModesDimWhatThePlayerKnowsLittleOf)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  ASSERT_TRUE(state.IsFogOfWar());
  const CProvinceKnowledge& knowledge = GetProvinceKnowledge(state);
  bool dim = false;
  for (const CProvince* province : state.GetProvinces())
    dim = dim || (province != nullptr && province->GetId() != 0 && knowledge.GetViewLevel(province->GetId()) < 2);
  ASSERT_TRUE(dim) << "some province lies beyond what the player sees";

  struct SMode
  {
    int32_t mode;
    const char* golden;
  };
  for (const SMode& m : {SMode{1, "screens/mapmode_political_fog.png"}, SMode{6, "screens/mapmode_intelligence_fog.png"}})
  {
    const CString name = CString("mapmode_") + CString(CInGameScreen::GetButtonOfMapMode(m.mode));
    CButton* button = screen.GetMenuBar()->GetButton(name.GetCharPtr());
    ASSERT_NE(button, nullptr) << name.GetCharPtr();
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
    ASSERT_EQ(screen.GetMapMode(), m.mode);
    Mouse().SetPosition({512, 384});
    ASSERT_TRUE(m_Application->RunPass());
    ASSERT_TRUE(m_Application->RunPass());
    ExpectGoldenImage(m.golden, ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  }
}
} // namespace
