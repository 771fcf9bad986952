// Light types: their entries in description files and the lights the graphics object makes from them.
#include "scene/lighttype.h"

#include "kestrellib/scene/meshfixture.h"
#include "scene/light.h"
#include "scene/scene.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
// Feeds description text to the fixture's graphics object and then makes lights by type name, so
// the reading and the creation are tested together. The graphics object lives for the whole test,
// so types and lights from several reads add up in it.
class LightTypeTest : public MeshFixture
{
protected:
  void ReadGfx(const std::string& text)
  {
    auto reader = MakeReader(text, false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
  }
  // Looks for a fragment and not a whole message, so the tests do not depend on the full wording
  // of the log.
  bool Logged(const std::string& part) const
  {
    for (const std::string& text : m_Log.Texts())
      if (text.find(part) != std::string::npos)
        return true;
    return false;
  }
};

TEST_F(LightTypeTest, EveryKeyFillsItsPartOfTheLightRecord)
{
  ReadGfx(R"(lightTypes = {
  lightType = { name = "Sun" light = "PointLight" diffuse = { 0.1 0.2 0.3 0.4 } specular = { 0.5 0.6 0.7 0.8 }
                ambient = { 0.9 1.0 1.1 1.2 } position = { 1 2 3 } direction = { 4 5 6 } range = 100
                falloff = 2 attenuation = { 7 8 9 } theta = 0.25 phi = 0.5 }
})");
  CScene scene;
  CLight* light = m_Graphics->CreateLight("Sun", &scene);
  ASSERT_NE(light, nullptr);
  D3DLIGHT9 expected;
  expected.Type = D3DLIGHT_POINT;
  expected.Diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
  expected.Specular = {0.5f, 0.6f, 0.7f, 0.8f};
  expected.Ambient = {0.9f, 1.0f, 1.1f, 1.2f};
  expected.Position = {1.0f, 2.0f, 3.0f};
  expected.Direction = {4.0f, 5.0f, 6.0f};
  expected.Range = 100.0f;
  expected.Falloff = 2.0f;
  expected.Attenuation0 = 7.0f;
  expected.Attenuation1 = 8.0f;
  expected.Attenuation2 = 9.0f;
  expected.Theta = 0.25f;
  expected.Phi = 0.5f;
  EXPECT_EQ(light->GetLightRecord(), expected);
  EXPECT_FALSE(light->IsVisible());
  // The graphics object keeps it, and the scene is lit by it.
  ASSERT_EQ(m_Graphics->GetLights().GetSize(), 1);
  EXPECT_EQ(*m_Graphics->GetLights().begin(), light);
  EXPECT_EQ(scene.GetLights(), std::vector<CLight*>{light});
  // No complaint in the log means that the reader knew each of the keys above.
  EXPECT_FALSE(Logged("Unexpected"));
  // The scene lists the light by plain pointer while the graphics object keeps it too, so the list
  // is emptied before the local scene goes away.
  scene.ClearLights();
}

// The kind is compared with its case: "directionallight" is not recognised and leaves the spot
// light.
TEST_F(LightTypeTest, TheKindTextMatchesExactlyOrLeavesTheSpotLight)
{
  const struct
  {
    const char* kind;
    D3DLIGHTTYPE type;
  } cases[] = {
      {"SpotLight", D3DLIGHT_SPOT},           {"DirectionalLight", D3DLIGHT_DIRECTIONAL},
      {"PointLight", D3DLIGHT_POINT},         {"directionallight", D3DLIGHT_SPOT},
      {"", D3DLIGHT_SPOT},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.kind);
    // The empty kind drops the key altogether, so that row tests an entry without a light key.
    const std::string kind = c.kind[0] != '\0' ? std::string(" light = \"") + c.kind + "\"" : std::string();
    // The name "L" is defined again in each round and the newest entry must win. The fourth row
    // follows a point light and still expects a spot light, so nothing may carry over from the
    // earlier entry.
    ReadGfx("lightTypes = { lightType = { name = \"L\"" + kind + " } }");
    CLight* light = m_Graphics->CreateLight("L");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetLightRecord().Type, c.type);
  }
}

// A colour needs four numbers. The short diffuse is logged as malformed, but the type still exists
// and the ambient after it is read.
TEST_F(LightTypeTest, AColourOfThreeNumbersIsMalformedAndAMissingTypeMakesNoLight)
{
  ReadGfx(R"(lightTypes = {
  lightType = { name = "Dim" diffuse = { 0.5 0.5 0.5 } ambient = { 0.25 0.25 0.25 1 } }
})");
  EXPECT_TRUE(Logged("Malformed"));
  CLight* light = m_Graphics->CreateLight("Dim");
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->GetLightRecord().Ambient.r, 0.25f) << "reading goes on after the fault";

  CScene scene;
  // An unknown name gives null and must leave both lists alone: the scene stays empty and the
  // graphics object still has only the "Dim" light.
  EXPECT_EQ(m_Graphics->CreateLight("Nowhere", &scene), nullptr);
  EXPECT_TRUE(scene.GetLights().empty());
  EXPECT_EQ(m_Graphics->GetLights().GetSize(), 1);
}
} // namespace
