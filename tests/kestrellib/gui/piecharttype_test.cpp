/*
 * Feeds small script blocks to a graphics object that knows the pie chart type, and checks the
 * type and the control that come of each. The reader passes a block to the graphics object, the
 * type is then found by name, and its control must be a square of the size read. Bad sizes must
 * still yield a type, with an error that names the value and the script file.
 */
#include "gui/piecharttype.h"

#include "gfx/graphicssettings.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(PieChartTypeTest, EachBlockMakesATypeWhoseControlsAreSquaresOfItsSize)
{
  BuildKeywordTable();
  RecordingBackEnd backEnd;
  CGraphicsSettings settings{1024, 768};
  auto graphics = std::make_unique<CGraphics>(nullptr, &settings);
  RegisterPieChartType(*graphics);
  struct SCase
  {
    const char* block;
    uint16_t side;
    const char* error;
    // The range's own report, once; an unreadable number is the reader's.
    bool once;
  };
  // A size above the range is cut to 32767 and a negative one to 0, each with one report. An
  // absent size gives 0 silently, and 0x20 is read as hexadecimal 32.
  const SCase cases[] = {
      {"name = \"plain\" size = 64", 64, nullptr, false},
      {"name = \"hex\" size = 0x20", 32, nullptr, false},
      {"name = \"none\"", 0, nullptr, false},
      {"name = \"huge\" size = 70000", 32767, "70000", true},
      {"name = \"negative\" size = -5", 0, "-5", true},
      {"name = \"word\" size = big", 0, "big", false},
  };
  for (const SCase& c : cases)
  {
    // A new log for each block, so the messages and their count belong to this case alone.
    RecordingLog log{LOG_KESTREL_ERROR};
    auto reader = MakeReader("objectTypes = { PieChartType = { " + std::string(c.block) + " } }", false,
                             "interface/pie.gfx");
    graphics->ReadFile(*reader);
    // The text before the name, up to and including its opening quote, is 8 characters long. In
    // the first block the closing quote is at 13, so 13 - 8 = 5 characters give "plain". A block
    // must therefore begin with its name, spaced just like this.
    const std::string name = std::string(c.block).substr(8, std::string(c.block).find('"', 8) - 8);
    auto* type = dynamic_cast<CPieChartType*>(graphics->FindObjectType(CString(name)));
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->GetOwner(), graphics.get());
    // The control is destroyed at the end of each pass, while the graphics object that owns its
    // type is still alive.
    std::unique_ptr<CPieChartControl> control(type->CreateInstance(nullptr));
    // Both start at 1 so that an expected 0 must have been written by GetSize.
    uint16_t width = 1, height = 1;
    control->GetSize(width, height);
    EXPECT_EQ(width, c.side) << name;
    EXPECT_EQ(height, c.side) << name;
    EXPECT_EQ(control->GetPieChartType(), type);
    std::string logged;
    for (const std::string& line : log.TrimmedTexts())
      logged += line + "\n";
    if (c.error == nullptr)
      EXPECT_EQ(logged, "") << name;
    else
    {
      EXPECT_NE(logged.find(c.error), std::string::npos) << name << ": " << logged;
      EXPECT_NE(logged.find("pie.gfx"), std::string::npos) << name << ": " << logged;
      if (c.once)
        EXPECT_EQ(log.TrimmedTexts().size(), 1u) << "one line: " << logged;
    }
  }
  graphics.reset();
}
