// The map widget over the sample map (128 × 64 pixels) on the in-game screen's device: its picture wraps past
// the map's right edge and shows the rows beyond the map blue, it zooms about its centre, fits a rectangle, and
// picks the province under a screen point as it shows it.
#include "graphics/mapwidget.h"

#include "graphics/torgraphics.h"
#include "map/map.h"
#include "scene/2dobject.h"
#include "map/provincetemplate.h"
#include "source/screens/screenfixture.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CWidgetDrawer : public C2dObject
{
public:
  explicit CWidgetDrawer(CMapWidget& widget) : C2dObject(static_cast<uint32_t>(768) << 16 | 1024), m_Widget(widget)
  {
    Show();
  }
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override { m_Widget.Render(); }

private:
  CMapWidget& m_Widget;
};

class MapWidgetTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // Each province in its colour of the map's definition, the alpha byte clear.
  static std::vector<uint32_t> DefinitionColours()
  {
    std::vector<uint32_t> colours;
    for (int32_t id = 0; id <= GetMap()->GetProvinceCount(); ++id)
      colours.push_back(GetMap()->GetProvinceColour(id));
    return colours;
  }
  // The frame with the widget drawn in the 2D pass over it, as its owner would draw it.
  SImage DrawnWith(CMapWidget& widget)
  {
    CWidgetDrawer drawer(widget);
    drawer.AttachTo(GetTorGraphics()->GetRoot2d());
    Mouse().SetPosition({512, 700});
    EXPECT_TRUE(m_Application->RunPass());
    SImage image = ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768);
    drawer.Detach();
    return image;
  }
};
} // namespace

TEST_F(MapWidgetTest, ThePictureWrapsPastTheMapsEdgeShowsNoMapBlueAndZoomsAboutItsCentre)
{
  LaunchFromTheSetupRoom();
  const CMap& map = *GetMap();
  ASSERT_EQ(map.GetWidth(), 128);
  ASSERT_EQ(map.GetHeight(), 64);
  // From column 100 the picture runs 28 columns to the map's edge and on from column 0; its first rows (map
  // rows 70 to 64) lie above the map.
  CMapWidget widget(GetTorGraphics(), 600, 450, 64, 48, 100, 70, DefinitionColours());
  EXPECT_EQ(widget.GetZoom(), 2.0f);
  const auto colourAt = [&](int32_t x, int32_t y)
  { return (map.GetProvinceColour(map.GetProvinceIdAt(x, y)) & 0xFFFFFFu) | 0xFF000000u; };
  EXPECT_EQ(widget.GetCellColor(0, 20), colourAt(100, 50));
  EXPECT_EQ(widget.GetCellColor(40, 20), colourAt(12, 50)) << "column 140 wraps to 12";
  EXPECT_EQ(widget.GetCellColor(10, 3), CMapWidget::NO_PROVINCE_COLOR) << "map row 67";
  EXPECT_EQ(widget.GetCellColor(10, 47), colourAt(110, 23));
  const SImage zoomed = DrawnWith(widget);
  ExpectGoldenImage("screens/map_widget_zoom2.png", zoomed);
  Mouse().SetPosition({512, 700});
  ASSERT_TRUE(m_Application->RunPass());
  const SImage without = ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768);
  int32_t changed = 0;
  for (size_t index = 0; index < without.pixels.size(); ++index)
    changed += without.pixels[index] != zoomed.pixels[index] ? 1 : 0;
  EXPECT_GT(changed, 64 * 48 / 2) << "the widget covers its rectangle over the sea";
  widget.SetZoom(1.0f);
  ExpectGoldenImage("screens/map_widget_zoom1.png", DrawnWith(widget));

  // The picture is made again only when it changes.
  const int32_t redrawn = widget.GetRedrawCount();
  widget.SetScroll(100, 70);
  widget.SetZoom(1.5f);
  widget.SetPosition(10, 10);
  EXPECT_EQ(widget.GetRedrawCount(), redrawn);
  widget.SetScroll(101, 70);
  EXPECT_EQ(widget.GetRedrawCount(), redrawn + 1);
}

TEST_F(MapWidgetTest, ARectangleIsCentredAndFittedAndAPointPicksTheProvinceItShows)
{
  LaunchFromTheSetupRoom();
  CMapWidget widget(GetTorGraphics(), 200, 150, 64, 48, 0, 63, DefinitionColours());
  struct SCase
  {
    int32_t x, y, w, h;
    int32_t mapX, mapY;
    float zoom;
  };
  const SCase cases[] = {
      // Smaller both ways: centred, 0.05 below the tighter fit.
      {40, 40, 16, 16, 16, 55, 3.0f - 0.05f},
      {40, 40, 32, 8, 24, 59, 2.0f - 0.05f},
      // Barely smaller: the fit would be below 1.
      {40, 40, 63, 47, 40, 39, 1.0f},
      // Wider than the widget: as given across, centred down.
      {10, 20, 100, 8, 10, 40, 1.0f},
      {10, 20, 100, 60, 10, 20, 1.0f},
  };
  for (const SCase& c : cases)
  {
    widget.FitRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(widget.GetMapX(), c.mapX) << c.w << " x " << c.h;
    EXPECT_EQ(widget.GetMapY(), c.mapY) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(widget.GetZoom(), c.zoom) << c.w << " x " << c.h;
  }

  // At zoom 2 the widget's centre shows the map pixel half the widget in from its corner, its top-left corner the
  // pixel a quarter in.
  widget.FitRect(0, 63, 200, 200);
  widget.SetZoom(2.0f);
  const CMap& map = *GetMap();
  EXPECT_EQ(widget.PickProvince(200 + 32, 150 + 24), map.GetTemplateAt(32, 63 - 24));
  EXPECT_EQ(widget.PickProvince(200, 150), map.GetTemplateAt(16, 63 - 12));
  EXPECT_EQ(widget.PickProvince(199, 150), nullptr) << "left of the widget";
  EXPECT_EQ(widget.PickProvince(200 + 64, 150), nullptr) << "right of the widget";
  // Scrolled up beyond the map, the top rows pick nothing; scrolled left of the map, columns wrap.
  widget.SetScroll(-20, 80);
  EXPECT_EQ(widget.PickProvince(200, 150), nullptr) << "map row 68";
  EXPECT_EQ(widget.PickProvince(200, 150 + 47), map.GetTemplateAt(124, 44)) << "map column -4";
}
