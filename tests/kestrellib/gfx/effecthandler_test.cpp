/*
 * Exercises the registry that compiles effect files under a name and hands out integer handles.
 * The fixture copies the test effects into a temporary data folder, so that a test can overwrite
 * or remove them and then call Find or Reload again. Three things show what happened: the
 * technique names in an effect tell which file was compiled, the record of the device counts the
 * compiles, and the log holds the errors. A name keeps its handle even when its compile fails,
 * which most of the expected handle numbers depend on.
 */
#include "gfx/effecthandler.h"

#include "recording/recordingdirect3d.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Fixture(const std::string& name)
{
  return ReadWholeFile(std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx/FX" / name);
}

// The test effects of tests/fixtures/gfx/FX/ in gfx/FX/ of a data folder of the test's own, compiled for a
// recording device.
class EffectHandlerTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A failed assertion inside a called function returns from that function alone. The wrapper
    // makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(MountRoot("effecthandler"));
    for (const char* name : {"colours.fx", "colours.fxh", "quad.fxh", "broken.fx"})
      Put(std::string("gfx/FX/") + name, Fixture(name));
    m_Record = std::make_shared<CCallRecord>();
    m_Direct3D = new CRecordingDirect3D(m_Record);
    D3DPRESENT_PARAMETERS parameters;
    parameters.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device), D3D_OK);
    m_Device = device;
    m_Record->Clear();
  }
  // The handler goes first because its effects hold the device. The null checks cover a SetUp that
  // stopped early and a test that has already released the device.
  void TearDown() override
  {
    m_Handler.reset();
    if (m_Device != nullptr)
      m_Device->Release();
    if (m_Direct3D != nullptr)
      m_Direct3D->Release();
    Unmount();
  }

  // How many effects were compiled since the record was last cleared.
  size_t Compiled() const
  {
    const std::vector<std::string>& lines = m_Record->GetLines();
    // rfind with position 0 matches at the start of the line and nowhere else. A file that fails
    // to compile leaves no such line, so just the successful compiles are counted.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("CreateEffect(", 0) == 0;
    }));
  }

  // A null effect counts as not having the technique, so a failed compile gives a failed
  // expectation and not a crash.
  static bool HasTechnique(ID3DXEffect* effect, const char* name)
  {
    return effect != nullptr && effect->GetTechniqueByName(name) != nullptr;
  }

  RecordingLog m_Log{LOG_KESTREL_ERROR};
  std::shared_ptr<CCallRecord> m_Record;
  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
  // Held by pointer so that a test can destroy the handler early and look at what its end records.
  std::unique_ptr<EffectHandler> m_Handler = std::make_unique<EffectHandler>();
};

TEST_F(EffectHandlerTest, ANameIsCompiledOnceAndHandlesCountFromOne)
{
  EffectHandler& handler = *m_Handler;
  EXPECT_EQ(handler.Find("gfx/FX/colours.fx", "ButtonEffect", m_Device), 1);
  // The name is known: the other file is not compiled.
  EXPECT_EQ(handler.Find("gfx/FX/broken.fx", "ButtonEffect", m_Device), 1);
  EXPECT_EQ(Compiled(), 1u);
  // Two names for one file: two effects.
  EXPECT_EQ(handler.Find("gfx/FX/colours.fx", "Tint", m_Device), 2);
  EXPECT_EQ(Compiled(), 2u);
  EXPECT_TRUE(m_Log.Lines().empty());

  ID3DXEffect* first = handler.GetEffect(1);
  ID3DXEffect* second = handler.GetEffect(2);
  EXPECT_TRUE(HasTechnique(first, "red"));
  EXPECT_TRUE(HasTechnique(second, "red"));
  EXPECT_NE(first, second);
  EXPECT_EQ(handler.GetEffects(), (std::vector<ID3DXEffect*>{first, second}));
  EXPECT_EQ(handler.GetEffectCount(), 2);
  EXPECT_EQ(handler.FindLoaded("Tint"), second);
  // Looking up an unknown name returns null without registering it: the count below is still 2.
  EXPECT_EQ(handler.FindLoaded("Other"), nullptr);
  EXPECT_EQ(handler.GetEffectCount(), 2);
  // With two effects the valid handles are 1 and 2, so these lie just below, just above and in the
  // negative range.
  for (const int32_t handle : {0, 3, -1})
    EXPECT_EQ(handler.GetEffect(handle), nullptr) << handle;
  // Names are asked for by position from 0, not by handle: handle 1 is position 0.
  EXPECT_EQ(handler.GetEffectName(0), CString("ButtonEffect"));
  EXPECT_EQ(handler.GetEffectName(1), CString("Tint"));
  for (const int32_t position : {2, -1})
    EXPECT_EQ(handler.GetEffectName(position), CString("Effect doesn't exist")) << position;
}

TEST_F(EffectHandlerTest, AFailedCompileKeepsItsHandleUntilAReloadOfTheFixedFileFillsIt)
{
  Put("gfx/FX/work.fx", Fixture("broken.fx"));
  EffectHandler& handler = *m_Handler;
  EXPECT_EQ(handler.Find("gfx/FX/work.fx", "Work", m_Device), 1);
  EXPECT_EQ(handler.GetEffect(1), nullptr);
  EXPECT_EQ(m_Log.TrimmedTexts(), (std::vector<std::string>{
                                      "D3DXCreateEffectFromFile failed for file: gfx/FX/work.fx with error: "
                                      "gfx/FX/work.fx(6): no function MissingPS is defined"}));
  // Never compiled again by Find.
  EXPECT_EQ(handler.Find("gfx/FX/work.fx", "Work", m_Device), 1);
  // Still the one line from the first attempt, so the second Find returned the handle without
  // compiling.
  EXPECT_EQ(m_Log.Lines().size(), 1u);
  EXPECT_FALSE(handler.Reload("Work", m_Device));
  EXPECT_EQ(handler.GetEffect(1), nullptr);

  Put("gfx/FX/work.fx", Fixture("colours.fx"));
  // The reload fills the handle given out at the failed compile, so whoever stored the 1 gets the
  // effect without asking again.
  EXPECT_TRUE(handler.Reload("Work", m_Device));
  EXPECT_TRUE(HasTechnique(handler.GetEffect(1), "green"));
  EXPECT_EQ(handler.GetEffectCount(), 1);
  // A failed reload keeps the effect in use.
  Put("gfx/FX/work.fx", Fixture("broken.fx"));
  ID3DXEffect* working = handler.GetEffect(1);
  EXPECT_FALSE(handler.Reload("Work", m_Device));
  EXPECT_EQ(handler.GetEffect(1), working);
  EXPECT_FALSE(handler.Reload("Unknown", m_Device));
}

TEST_F(EffectHandlerTest, AMissingFileIsLoggedAndRegisteredWithoutAnEffect)
{
  // The bad include is put on the first line, which is the line number expected in the message.
  Put("gfx/FX/lacking.fx", "#include \"absent.fxh\"\n" + Fixture("colours.fx"));
  EffectHandler& handler = *m_Handler;
  EXPECT_EQ(handler.Find("gfx/FX/none.fx", "None", m_Device), 1);
  EXPECT_EQ(handler.Find("gfx/FX/lacking.fx", "Lacking", m_Device), 2);
  EXPECT_EQ(handler.GetEffect(1), nullptr);
  EXPECT_EQ(handler.GetEffect(2), nullptr);
  EXPECT_EQ(handler.GetEffectName(0), CString("None"));
  // A file that cannot be opened and a file whose include cannot be opened are logged differently:
  // just the second carries the compiler's message.
  EXPECT_EQ(m_Log.TrimmedTexts(),
            (std::vector<std::string>{"D3DXCreateEffectFromFile failed for file: gfx/FX/none.fx. Couldn't open file.",
                                      "D3DXCreateEffectFromFile failed for file: gfx/FX/lacking.fx with error: "
                                      "gfx/FX/lacking.fx(1): cannot open include file \"absent.fxh\""}));
  EXPECT_EQ(Compiled(), 0u);
}

TEST_F(EffectHandlerTest, IncludesAreReadFromTheFolderOfTheEffect)
{
  // Beside the data folder's top lies another quad.fxh, without the vertex function.
  Put("quad.fxh", "// not the shared vertex stage\n");
  Put("top.fx", "#include \"top.fxh\"\n");
  // The vertex function is pasted in as text, since the quad.fxh beside this file is the one
  // without it.
  Put("top.fxh", Fixture("quad.fxh") + "vec4 TopPS() { return vec4(1.0); }\n"
                                       "technique top { pass { vertex = QuadVS; pixel = TopPS; } }\n");
  EffectHandler& handler = *m_Handler;
  // Nested includes by bare names from gfx/FX/; "\" read as "/".
  EXPECT_EQ(handler.Find("gfx\\FX\\colours.fx", "Colours", m_Device), 1);
  EXPECT_TRUE(HasTechnique(handler.GetEffect(1), "tint"));
  // A path without a folder reads its includes from the top.
  EXPECT_EQ(handler.Find("top.fx", "Top", m_Device), 2);
  EXPECT_TRUE(HasTechnique(handler.GetEffect(2), "top"));
  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(m_Log.Lines().empty()) << m_Log.Lines().front().text;
}

TEST_F(EffectHandlerTest, TheLegacyVariantIsPreferredWhileTheFlagIsSet)
{
  // Builds an effect whose single technique has the given name, so that the name found later shows
  // which text was compiled.
  auto variant = [](const char* technique) {
    return "#include \"quad.fxh\"\nvec4 OldPS() { return vec4(1.0); }\ntechnique " + std::string(technique) +
           " { pass { vertex = QuadVS; pixel = OldPS; } }\n";
  };
  // Its includes are read from the legacy folder, as it is the file compiled.
  Put("gfx/FX/legacy/quad.fxh", Fixture("quad.fxh"));
  Put("gfx/FX/legacy/colours.fx", variant("old"));
  EffectHandler& handler = *m_Handler;
  // The variant is already in place, but the flag is not set yet, so the file itself is compiled.
  EXPECT_EQ(handler.Find("gfx/FX/colours.fx", "Plain", m_Device), 1);
  EXPECT_TRUE(HasTechnique(handler.GetEffect(1), "red"));

  handler.SetLegacy(true);
  EXPECT_EQ(handler.Find("gfx/FX/colours.fx", "Legacy", m_Device), 2);
  EXPECT_TRUE(HasTechnique(handler.GetEffect(2), "old"));
  // Reloads compile the legacy path, the flag set or not.
  Put("gfx/FX/legacy/colours.fx", variant("older"));
  handler.SetLegacy(false);
  EXPECT_TRUE(handler.Reload("Legacy", m_Device));
  EXPECT_TRUE(HasTechnique(handler.GetEffect(2), "older"));

  // Without a variant, the file itself, with nothing logged for the variant.
  handler.SetLegacy(true);
  std::filesystem::remove(m_Root / "gfx/FX/legacy/colours.fx");
  EXPECT_EQ(handler.Find("gfx/FX/colours.fx", "NoVariant", m_Device), 3);
  EXPECT_TRUE(HasTechnique(handler.GetEffect(3), "red"));
  // A variant that fails falls back to the file itself.
  Put("gfx/FX/legacy/broken.fx", Fixture("broken.fx"));
  EXPECT_EQ(handler.Find("gfx/FX/broken.fx", "Fallback", m_Device), 4);
  // The variant is tried first and the file second, and both are broken here, which gives two
  // messages in that order. The list is the whole log, so the missing variant above left no line.
  EXPECT_EQ(m_Log.FirstLines(),
            (std::vector<std::string>{"D3DXCreateEffectFromFile failed for file: gfx/FX/legacy/broken.fx with error: "
                                      "gfx/FX/legacy/broken.fx(6): no function MissingPS is defined",
                                      "D3DXCreateEffectFromFile failed for file: gfx/FX/broken.fx with error: "
                                      "gfx/FX/broken.fx(6): no function MissingPS is defined"}));
}

TEST_F(EffectHandlerTest, LossAndResetReachTheEffectsInHandleOrder)
{
  EffectHandler& handler = *m_Handler;
  handler.Find("gfx/FX/colours.fx", "First", m_Device);
  // Handle 2 has no effect and is passed over. The numbers in the record count the effects
  // created, so "#2" is the effect of handle 3.
  handler.Find("gfx/FX/broken.fx", "Broken", m_Device);
  handler.Find("gfx/FX/colours.fx", "Third", m_Device);
  m_Record->Clear();
  handler.OnLostDevice();
  handler.OnResetDevice();
  EXPECT_EQ(m_Record->GetText(), "OnLostDevice(#1)\nOnLostDevice(#2)\nOnResetDevice(#1)\nOnResetDevice(#2)\n");
  // The handler releases its effects, and with the last the device goes.
  m_Record->Clear();
  // The effects still hold the device after this, so its release is recorded when the handler is
  // destroyed. The null keeps TearDown from releasing it again.
  m_Device->Release();
  m_Device = nullptr;
  m_Handler.reset();
  EXPECT_EQ(m_Record->GetText(), "Release(device)\n");
}
} // namespace
