/*
 * Tests CModifier, which holds a fixed-point value in a numbered slot for each registered
 * definition, a CFlexibleModifier for free text keys, and its contributors, a list of pointers to
 * the sets added into it. Values come in from AddValue, from other sets or from script text, and
 * go out as numbers, tooltips and breakdowns that name the contributors. A total can be built
 * again between BeginRebuild and FinishRebuild. Sets keep flags and remembered results beside
 * their values, so several tests change a set after it was used and compare it with plain
 * arithmetic or with a freshly built set.
 */
#include "modifier/modifier.h"

#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "modifiertest_local.h"
#include "province/province.h"
#include "province/provincemodifier.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ModifierTest : public ModifierTestBase
{
};

// A definition that carries modifiers under a display name, as static modifiers and laws do.
class CNamedModifier : public CModifier
{
public:
  explicit CNamedModifier(const char* name) : m_Name(name) {}
  // Breakdowns put this name in front of a contributor's value. The name of a plain CModifier is
  // empty.
  CString GetName() const override { return m_Name; }

private:
  CString m_Name;
};

void Set(CModifier* modifier, ModifierType slot, double value)
{
  // AddValue adds to the slot, so only the difference is passed: with 0.1 in the slot, setting
  // -0.1 adds -0.2. A second Set of the same slot therefore replaces the first.
  const CFixedPoint delta = CFixedPoint(value) - modifier->GetValueFlexible(slot);
  modifier->AddValue({delta, CModifierDefinition::Get(slot)});
}

std::string Tooltip(const CModifier& modifier, int32_t lines) { return modifier.BuildTooltip(lines).GetString(); }

// Logged lines of one category without their line ends.
std::vector<std::string> Lines(const RecordingLog& log, uint32_t category) { return log.TrimmedTexts(category); }

// The text is the inside of a modifier block, without outer braces. Error lines quote mods.txt as
// the file.
void Read(CModifier& modifier, const std::string& text) { modifier.ReadFile(*MakeReader(text, false, "mods.txt")); }
} // namespace

TEST_F(ModifierTest, NewSetIsEmpty)
{
  CModifier modifier;
  ASSERT_EQ(modifier.GetSlotCount(), 105);
  for (int32_t slot = 0; slot < modifier.GetSlotCount(); ++slot)
  {
    EXPECT_EQ(modifier.GetEntry(slot).value, CFixedPoint());
    // A slot is bound to its definition from the start, also while its value is 0.
    EXPECT_EQ(modifier.GetEntry(slot).key, CModifierDefinition::Get(slot));
  }
  EXPECT_TRUE(modifier.GetFlexibleModifier().IsEmpty());
  // The flexible part points back at the set that holds it, so a copied set needs a back pointer
  // of its own.
  EXPECT_EQ(modifier.GetFlexibleModifier().GetOwner(), &modifier);
  EXPECT_TRUE(modifier.GetContributors().IsEmpty());
  EXPECT_EQ(modifier.GetIcon(), 0);
  EXPECT_EQ(modifier.BuildFullTooltip().GetString(), "");
  // A value made without a key carries the null modifier, which is an object and not a null
  // pointer.
  EXPECT_EQ(SModifierValue().key, GetNullModifier());
}

TEST_F(ModifierTest, AddSubtractAndContributors)
{
  CModifier exhaustion;
  Set(&exhaustion, MODIFIER_WAR_EXHAUSTION, 0.5);
  exhaustion.GetFlexibleModifier().AddValue("x", CFixedPoint(0.1));

  CModifier total;
  // Each Add is recorded, so the same set added twice counts twice: 0.5 + 0.5 = 1 with two
  // contributors. The list holds the addresses of the sources, so a source has to outlive the uses
  // of that list.
  total.Add(exhaustion);
  total.Add(exhaustion);
  EXPECT_EQ(total.GetValueFlexible(MODIFIER_WAR_EXHAUSTION), CFixedPoint(1));
  EXPECT_EQ(total.GetValue("x"), CFixedPoint(0.2));
  ASSERT_EQ(total.GetContributors().GetSize(), 2);
  EXPECT_EQ(total.GetContributors().GetHeadData(), &exhaustion);
  EXPECT_EQ(total.GetContributors().GetTailData(), &exhaustion);

  // One Subtract undoes one Add: a single entry leaves the list, and the other still stands for
  // the remaining 0.5.
  total.Subtract(exhaustion);
  EXPECT_EQ(total.GetValueFlexible(MODIFIER_WAR_EXHAUSTION), CFixedPoint(0.5));
  EXPECT_EQ(total.GetValue("x"), CFixedPoint(0.1));
  EXPECT_EQ(total.GetContributors().GetSize(), 1);

  // Never added: the values change, the contributors do not.
  CModifier stranger;
  Set(&stranger, MODIFIER_WAR_EXHAUSTION, 0.25);
  total.Subtract(stranger);
  EXPECT_EQ(total.GetValueFlexible(MODIFIER_WAR_EXHAUSTION), CFixedPoint(0.25));
  EXPECT_EQ(total.GetContributors().GetSize(), 1);

  total.Clear();
  EXPECT_EQ(total.GetValueFlexible(MODIFIER_WAR_EXHAUSTION), CFixedPoint());
  EXPECT_TRUE(total.GetContributors().IsEmpty());
  EXPECT_TRUE(total.GetFlexibleModifier().IsEmpty());
  EXPECT_EQ(exhaustion.GetValueFlexible(MODIFIER_WAR_EXHAUSTION), CFixedPoint(0.5));
}

TEST_F(ModifierTest, MultiplyAndScale)
{
  CModifier a;
  Set(&a, MODIFIER_IC, 1.5);
  Set(&a, MODIFIER_PRESTIGE, 2);
  a.GetFlexibleModifier().AddValue("x", CFixedPoint(0.1));
  CModifier b;
  Set(&b, MODIFIER_IC, -0.5);
  b.GetFlexibleModifier().AddValue("x", CFixedPoint(0.3));
  // Multiply works slot by slot, so a slot that is 0 in b becomes 0 in a: prestige goes from 2 to
  // 0. The flexible values are left out, which keeps x at 0.1, and b is recorded as a contributor.
  a.Multiply(b);
  EXPECT_EQ(a.GetValueFlexible(MODIFIER_IC), CFixedPoint(-0.75));
  EXPECT_EQ(a.GetValueFlexible(MODIFIER_PRESTIGE), CFixedPoint());
  EXPECT_EQ(a.GetValue("x"), CFixedPoint(0.1));
  EXPECT_EQ(a.GetContributors().GetSize(), 1);

  struct Case
  {
    int32_t raw;
    int32_t factor;
    int32_t result;
  };
  // Raw products are divided by 1000 and cut towards zero: -1 x 500 = -500 gives 0 and not -1,
  // while -3000 x 1500 gives -4500.
  const Case cases[] = {{1000, 333, 333}, {-1, 500, 0}, {1, 500, 0}, {-3000, 1500, -4500}};
  for (const Case& c : cases)
  {
    CModifier modifier;
    modifier.AddValue({CFixedPoint::FromRaw(c.raw), CModifierDefinition::Get(MODIFIER_IC)});
    modifier.GetFlexibleModifier().AddValue("x", CFixedPoint(1));
    modifier.Scale(CFixedPoint::FromRaw(c.factor));
    EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_IC).GetRaw(), c.result) << c.raw << " x " << c.factor;
    // Scale passes over the flexible values too; they change only through the flexible part's own
    // Scale.
    EXPECT_EQ(modifier.GetValue("x"), CFixedPoint(1));
  }
}

TEST_F(ModifierTest, AssignCopiesValuesNotContributors)
{
  CNamedModifier peace("Peace");
  Set(&peace, MODIFIER_IC, 0.05);
  peace.GetFlexibleModifier().AddValue("x", CFixedPoint(0.1));
  CModifier total;
  total.Add(peace);
  total.SetIcon(7);

  CModifier copy;
  // Assign takes over the slot values and the flexible values. Contributors and icon are not
  // copied, and the flexible part keeps pointing at the set it lives in.
  copy.Assign(total);
  EXPECT_EQ(copy.GetValueFlexible(MODIFIER_IC), CFixedPoint(0.05));
  EXPECT_EQ(copy.GetValue("x"), CFixedPoint(0.1));
  EXPECT_TRUE(copy.GetContributors().IsEmpty());
  EXPECT_EQ(copy.GetIcon(), 0);
  EXPECT_EQ(copy.GetFlexibleModifier().GetOwner(), &copy);
  // Without contributors the copy shows its value under its own name, which is empty, so the line
  // begins with the colon. The total can still name Peace.
  EXPECT_EQ(copy.GetValueBreakdownText(MODIFIER_IC, CFixedPoint(1)).GetString(), ": \xA7G+0.05\xA7!");
  EXPECT_EQ(total.GetValueBreakdownText(MODIFIER_IC, CFixedPoint(1)).GetString(), "Peace: \xA7G+0.05\xA7!");

  // Assigning replaces the flexible values.
  CModifier other;
  other.GetFlexibleModifier().AddValue("y", CFixedPoint(0.2));
  // The slots are replaced as well: other holds 0 for MODIFIER_IC, so the 0.05 goes back to 0.
  copy = other;
  EXPECT_EQ(copy.GetValue("x"), CFixedPoint());
  EXPECT_EQ(copy.GetValue("y"), CFixedPoint(0.2));
  EXPECT_EQ(copy.GetValueFlexible(MODIFIER_IC), CFixedPoint());

  // The copy constructor follows the same rule and leaves the contributors behind.
  const CModifier constructed(total);
  EXPECT_EQ(constructed.GetValueFlexible(MODIFIER_IC), CFixedPoint(0.05));
  EXPECT_TRUE(constructed.GetContributors().IsEmpty());
}

TEST_F(ModifierTest, ValuesBySlotAndByFlexibleKey)
{
  CModifier modifier;
  Set(&modifier, MODIFIER_IC, 0.25);
  modifier.GetFlexibleModifier().AddValue("rocketry_cost", CFixedPoint(-0.1));
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_IC).GetRaw(), 250);
  EXPECT_EQ(modifier.GetValue("rocketry_cost"), CFixedPoint(-0.1));
  // ic is the script key of a slot, but GetValue searches only the flexible keys and finds nothing
  // under it.
  EXPECT_EQ(modifier.GetValue("ic"), CFixedPoint());
  // Scripts may pass any number.
  EXPECT_EQ(modifier.GetValueFlexible(static_cast<ModifierType>(-1)), CFixedPoint());
  EXPECT_EQ(modifier.GetValueFlexible(static_cast<ModifierType>(5000)), CFixedPoint());
  // A value with a null key is dropped. It must not land in slot 0, which the next check reads.
  modifier.AddValue({CFixedPoint(1), nullptr});
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_MINIMUM_REVOLT_RISK), CFixedPoint());
  // An unbound value lands in slot 0, where the null key points.
  modifier.AddValue({CFixedPoint(1)});
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_MINIMUM_REVOLT_RISK), CFixedPoint(1));
}

TEST_F(ModifierTest, WeightedAverageAndSum)
{
  CModifier modifier;
  // A set without values answers 0 to both questions.
  EXPECT_EQ(modifier.GetWeightedAverage(0, 0, 0.0f), CFixedPoint());
  EXPECT_EQ(modifier.GetWeightedSum(0, 0), CFixedPoint());

  Set(&modifier, MODIFIER_MAX_WAR_EXHAUSTION, 3);
  EXPECT_EQ(modifier.GetWeightedAverage(0, 0, 0.0f), CFixedPoint(1));

  CModifier two;
  Set(&two, MODIFIER_LOCAL_REVOLT_RISK, 2);
  Set(&two, MODIFIER_GLOBAL_ENERGY, 0.1);
  EXPECT_EQ(two.GetWeightedAverage(0, 0, 0.0f).GetRaw(), 625);
  // A negative value counts against; a positive x replaces the sign by the scale.
  Set(&two, MODIFIER_GLOBAL_ENERGY, -0.1);
  EXPECT_EQ(two.GetWeightedAverage(0, 0, 0.0f).GetRaw(), 125);
  // 1250 is twice the 625 that the positive energy value gave, not twice the 125 of the negative
  // one.
  EXPECT_EQ(two.GetWeightedAverage(0, 0, 2.0f).GetRaw(), 1250);

  struct Case
  {
    ModifierType slot;
    double value;
    int32_t raw;
  };
  // The weight depends on the slot and can be negative: 0.1 gives 2.000 for MODIFIER_IC but -2.000
  // for MODIFIER_LOCAL_CRUDE_OIL, and 2 gives 2.000 for MODIFIER_FORT_LEVEL but 40.000 for
  // MODIFIER_COASTAL_FORT_LEVEL. Each row uses a new set, so no slot adds to the next row.
  const Case cases[] = {
      {MODIFIER_IC, 0.1, 2000},
      {MODIFIER_LOCAL_CRUDE_OIL, 0.1, -2000},
      {MODIFIER_LOCAL_REVOLT_RISK, -3, 500},
      {MODIFIER_LOCAL_MANPOWER, 0.1, 100},
      {MODIFIER_GLOBAL_MANPOWER, 0.1, 2000},
      {MODIFIER_FORT_LEVEL, 2, 2000},
      {MODIFIER_COASTAL_FORT_LEVEL, 2, 40000},
  };
  for (const Case& c : cases)
  {
    CModifier single;
    Set(&single, c.slot, c.value);
    EXPECT_EQ(single.GetWeightedSum(1, 2).GetRaw(), c.raw) << c.slot;
  }
}

TEST_F(ModifierTest, ValueTexts)
{
  struct Case
  {
    ModifierType slot;
    int32_t raw;
    std::string text;
  };
  // Colour and format belong to the slot: a plus is R for MODIFIER_ATTRITION and G for the others
  // here. MODIFIER_LOCAL_CRUDE_OIL shows a fraction as a percentage, raw 100 being 0.1 and so
  // 10.0%, while MODIFIER_NATIONAL_UNITY only gets the sign appended, 5.000 being 5.00%. Sign and
  // colour follow the exact value, so raw -4 reads -0.00 in R, and only a true 0 is Y without a
  // sign.
  const Case cases[] = {
      {MODIFIER_ATTRITION, 500, "\xA7R+0.50\xA7!"},
      {MODIFIER_ATTRITION, -500, "\xA7G-0.50\xA7!"},
      {MODIFIER_LOCAL_CRUDE_OIL, 100, "\xA7G+10.0%\xA7!"},
      {MODIFIER_LOCAL_CRUDE_OIL, 1, "\xA7G+0.1%\xA7!"},
      {MODIFIER_LOCAL_CRUDE_OIL, 125, "\xA7G+12.5%\xA7!"},
      {MODIFIER_NATIONAL_UNITY, 5000, "\xA7G+5.00%\xA7!"},
      {MODIFIER_IC, -4, "\xA7R-0.00\xA7!"},
      {MODIFIER_IC, 1500, "\xA7G+1.50\xA7!"},
      {MODIFIER_IC, 0,
       "\xA7Y"
       "0.00\xA7!"},
      {MODIFIER_LOCAL_CRUDE_OIL, 0,
       "\xA7Y"
       "0.0%\xA7!"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    CNamedModifier modifier("Peace");
    modifier.AddValue({CFixedPoint::FromRaw(c.raw), CModifierDefinition::Get(c.slot)});
    EXPECT_EQ(modifier.GetValueText(c.slot, CFixedPoint(1)).GetString(), "Peace: " + c.text);
  }
  CNamedModifier scaled("Peace");
  Set(&scaled, MODIFIER_IC, 0.5);
  // The factor is applied before sign and colour are chosen: 0.5 x -2 = -1.00, which turns G into
  // R.
  EXPECT_EQ(scaled.GetValueText(MODIFIER_IC, CFixedPoint(-2)).GetString(), "Peace: \xA7R-1.00\xA7!");
  // A slot number outside the list gives an empty text, without even the name.
  EXPECT_EQ(scaled.GetValueText(-1, CFixedPoint(1)).GetString(), "");

  scaled.GetFlexibleModifier().AddValue("x", CFixedPoint(0.1));
  // Flexible values show as whole percentages without a plus sign. A key the set lacks gives no
  // text at all, but a line formatted with 0 reads 0% in R, not in the Y that slots use.
  EXPECT_EQ(scaled.GetFlexibleValueText("x", CFixedPoint(1)).GetString(), "Peace: \xA7G10%\xA7!");
  EXPECT_EQ(scaled.GetFlexibleValueText("x", CFixedPoint(-1)).GetString(), "Peace: \xA7R-10%\xA7!");
  EXPECT_EQ(scaled.GetFlexibleValueText("y", CFixedPoint(1)).GetString(), "");
  EXPECT_EQ(scaled.FormatFlexibleLine("Name", CFixedPoint()).GetString(), "Name: \xA7R0%\xA7!");
}

TEST_F(ModifierTest, TooltipLinesAndLimits)
{
  CModifier modifier;
  // The value set first is listed last: the lines follow the slots, not the order of the calls.
  Set(&modifier, MODIFIER_RESEARCH_EFFICIENCY, 0.1);
  Set(&modifier, MODIFIER_LOCAL_REVOLT_RISK, 1.5);
  const std::string revolt = "Local revolt risk: \xA7R+1.50\xA7!";
  const std::string research = "Research efficiency: \xA7G+10.0%\xA7!";
  EXPECT_EQ(modifier.BuildFullTooltip().GetString(), revolt + "\n" + research);

  Set(&modifier, MODIFIER_IC, 2);
  const std::string ic = "Industrial capacity: \xA7G+2.00\xA7!";
  // The limit cuts the list from its end, and 0 counts as 1 when there is a slot line to show.
  // Unlike a shortened flexible tooltip, a shortened slot list has no line break at its end.
  EXPECT_EQ(Tooltip(modifier, 2), revolt + "\n" + ic);
  EXPECT_EQ(Tooltip(modifier, 1), revolt);
  EXPECT_EQ(Tooltip(modifier, 0), revolt);

  CModifier withFlexible;
  Set(&withFlexible, MODIFIER_LOCAL_REVOLT_RISK, 1.5);
  Set(&withFlexible, MODIFIER_IC, 2);
  withFlexible.GetFlexibleModifier().AddValue("a", CFixedPoint(0.01));
  withFlexible.GetFlexibleModifier().AddValue("b", CFixedPoint(0.02));
  // One line left for the flexible values: the first, cut short with its line break.
  EXPECT_EQ(Tooltip(withFlexible, 3), revolt + "\n" + ic +
                                          "\na: \xA7G"
                                          "1%\xA7!\n");
  // The two slot lines use up the limit, so the flexible values are not reached.
  EXPECT_EQ(Tooltip(withFlexible, 2), revolt + "\n" + ic);
  EXPECT_EQ(withFlexible.BuildFullTooltip().GetString(), revolt + "\n" + ic +
                                                             "\na: \xA7G"
                                                             "1%\xA7!\nb: \xA7G"
                                                             "2%\xA7!");

  CModifier onlyFlexible;
  onlyFlexible.GetFlexibleModifier().AddValue("a", CFixedPoint(-0.01));
  EXPECT_EQ(onlyFlexible.BuildFullTooltip().GetString(), "a: \xA7R-1%\xA7!");
  EXPECT_EQ(Tooltip(onlyFlexible, 1), "a: \xA7R-1%\xA7!");
  // Here no slot line exists and a limit of 0 leaves no room for flexible ones, although the
  // flexible part's own BuildTooltip(0) gives one line.
  EXPECT_EQ(Tooltip(onlyFlexible, 0), "");
}

TEST_F(ModifierTest, BreakdownNamesTheContributors)
{
  CNamedModifier peace("Peace");
  Set(&peace, MODIFIER_IC, 0.05);
  CNamedModifier coastal("Coastal");
  Set(&coastal, MODIFIER_IC, 0.1);
  // Template, province and province modifier are declared in the order in which they refer to each
  // other, so each one outlives its user. The province gets the name shown below from its
  // template.
  CProvinceTemplate parisTemplate(1, 0);
  parisTemplate.SetName("Paris");
  CProvince paris(1, &parisTemplate);
  CProvinceModifier parisModifier(&paris);
  parisModifier.Add(coastal);
  CNamedModifier empty("Empty");

  CModifier total;
  total.Add(peace);
  total.Add(parisModifier);
  // A breakdown follows the contributors of a contributor: the province modifier holds only what
  // coastal gave it, so Paris is put in front of coastal's own line.
  EXPECT_EQ(total.GetValueBreakdownText(MODIFIER_IC, CFixedPoint(1)).GetString(),
            "Peace: \xA7G+0.05\xA7!\nParis: Coastal: \xA7G+0.10\xA7!");
  // Contributors holding 0 add nothing; an empty part at the end leaves a line break.
  EXPECT_EQ(total.GetValueBreakdownText(MODIFIER_PRESTIGE, CFixedPoint(1)).GetString(), "");
  CModifier withEmpty;
  withEmpty.Add(peace);
  withEmpty.Add(empty);
  EXPECT_EQ(withEmpty.GetValueBreakdownText(MODIFIER_IC, CFixedPoint(1)).GetString(), "Peace: \xA7G+0.05\xA7!\n");
  // Without contributors a zero value shows nothing.
  EXPECT_EQ(empty.GetValueBreakdownText(MODIFIER_IC, CFixedPoint(1)).GetString(), "");
  // Without contributors the set shows its own value times the factor: 0.05 x 2 = 0.10.
  EXPECT_EQ(peace.GetValueBreakdownText(MODIFIER_IC, CFixedPoint(2)).GetString(), "Peace: \xA7G+0.10\xA7!");
}

TEST_F(ModifierTest, FlexibleBreakdownSumsContributorsNamedAlike)
{
  CNamedModifier first("Coastal");
  first.GetFlexibleModifier().AddValue("x", CFixedPoint(0.1));
  CNamedModifier second("Coastal");
  second.GetFlexibleModifier().AddValue("x", CFixedPoint(0.05));
  CNamedModifier other("Blockaded");
  other.GetFlexibleModifier().AddValue("x", CFixedPoint(-0.2));
  CNamedModifier none("Peace");

  CModifier total;
  total.Add(first);
  total.Add(none);
  total.Add(second);
  // The two sets named Coastal share one line, 0.1 + 0.05 = 15%, and Peace, which has no x, gets
  // none. The factor of 3 does not enter sums taken from contributors; for a set without any it
  // does, as the 0.1 x 2 = 20% of first shows.
  EXPECT_EQ(total.GetFlexibleBreakdownText("x", CFixedPoint(3)).GetString(), "Coastal: \xA7G"
                                                                             "15%\xA7!");
  // Blockaded is added last but listed first, so the lines are ordered by name.
  total.Add(other);
  EXPECT_EQ(total.GetFlexibleBreakdownText("x", CFixedPoint(1)).GetString(), "Blockaded: \xA7R-20%\xA7!\nCoastal: \xA7G"
                                                                             "15%\xA7!");
  EXPECT_EQ(first.GetFlexibleBreakdownText("x", CFixedPoint(2)).GetString(), "Coastal: \xA7G"
                                                                             "20%\xA7!");
}

TEST_F(ModifierTest, ReadingFillsSlotsIconAndFlexibleValues)
{
  RecordingLog log;
  CModifier modifier;
  // Slot keys match without regard to case, as War_Exhaustion shows. It also stands after the
  // nested block, so it is read only if that block ends at its own brace.
  Read(modifier, "icon = 7\n"
                 "ic = 0.25\n"
                 "local_revolt_risk = -1.5\n"
                 "flexible_modifier = {\n"
                 "\trocketry_cost = { type = technology_cost value = -0.10 }\n"
                 "}\n"
                 "War_Exhaustion = 0.5\n");
  EXPECT_EQ(modifier.GetIcon(), 7);
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_IC).GetRaw(), 250);
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK).GetRaw(), -1500);
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_WAR_EXHAUSTION).GetRaw(), 500);
  EXPECT_EQ(modifier.GetValue("rocketry_cost").GetRaw(), -100);
  EXPECT_TRUE(log.Lines().empty());

  // A key given again keeps the last value; the others stay.
  Read(modifier, "ic = 0.5");
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_IC).GetRaw(), 500);
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK).GetRaw(), -1500);

  // Value sets are never written: what is written is an empty object's block.
  MemoryWriter written(false);
  written.Writer().WriteMember(KEYWORD_MODIFIER, modifier);
  // An empty CPersistent written under the same keyword supplies the bytes to compare with, so the
  // test does not spell out the written format.
  MemoryWriter empty(false);
  empty.Writer().WriteMember(KEYWORD_MODIFIER, CPersistent());
  EXPECT_EQ(written.Bytes(), empty.Bytes());
}

TEST_F(ModifierTest, AnUnknownKeyIsOneErrorLineAndTheRestIsRead)
{
  struct Case
  {
    const char* unknown;
    const char* text;
  };
  // The unknown member may be a number, a filled block, an empty block or a quoted name. A block
  // has to be skipped whole: if ic = 9 or ic = 8 got through, the 0.25 checked below would be
  // lost.
  const Case cases[] = {
      {"foo", "foo = 1"},
      {"foo", "foo = { ic = 9 deeper = { ic = 8 } }"},
      {"foo", "foo = { }"},
      {"tech_cost", "\"tech_cost\" = -0.1"},
  };
  for (const Case& c : cases)
  {
    RecordingLog log;
    CModifier modifier;
    Read(modifier, std::string("ic = 0.25\n") + c.text + "\nprestige = 2\n");
    // Exactly one line is expected. In the nested case deeper is no known key either, but it is
    // skipped with its parent and gets no line of its own.
    EXPECT_EQ(Lines(log, LOG_ERROR),
              std::vector<std::string>{std::string("unknown modifier '") + c.unknown + "' in file mods.txt"})
        << c.text;
    // No second report through the reader.
    EXPECT_TRUE(Lines(log, LOG_KESTREL_ERROR).empty()) << c.text;
    EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_IC).GetRaw(), 250) << c.text;
    EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_PRESTIGE).GetRaw(), 2000) << c.text;
  }
}

TEST_F(ModifierTest, AMalformedValueKeepsTheSlotAndIsReported)
{
  RecordingLog log;
  CModifier modifier;
  // Both bad values follow a good one, and neither the word nor the block may reset the slot from
  // 0.25 to 0. The member after them must still be read.
  Read(modifier, "ic = 0.25\nic = abc\nic = { 1 }\nprestige = 1");
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_IC).GetRaw(), 250);
  EXPECT_EQ(modifier.GetValueFlexible(MODIFIER_PRESTIGE).GetRaw(), 1000);
  const std::vector<std::string> reports = Lines(log, LOG_KESTREL_ERROR);
  // Errors are gathered for the block, so two bad values make one report that holds both messages.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Malformed token: abc"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Malformed token: {"), std::string::npos) << reports[0];
  EXPECT_TRUE(Lines(log, LOG_ERROR).empty());
}

// Static modifiers and other definitions read one block per member; each ends at its own brace.
TEST_F(ModifierTest, BlocksOfAFileReadOneModifierEach)
{
  RecordingLog log;
  // war contains a skipped block with an ic of its own and a nested flexible block. Ending at one
  // of the inner braces would lose the 0.1 or the x of war and put the rest of the file into the
  // wrong modifier.
  auto reader = MakeReader("peace = { war_exhaustion = -0.5 }\n"
                           "war = { foo = { ic = 3 } ic = 0.1 flexible_modifier = { x = { value = 0.2 } } }\n"
                           "blockaded = { icon = 3 }\n",
                           false, "static_modifiers.txt");
  std::vector<std::unique_ptr<CModifier>> modifiers;
  while (!reader->AtBlockEnd())
  {
    // NextToken takes the member's name, which the test does not look at; ReadObject then reads
    // the block up to its closing brace.
    reader->NextToken();
    modifiers.push_back(std::make_unique<CModifier>());
    reader->ReadObject(*modifiers.back());
  }
  ASSERT_EQ(modifiers.size(), 3u);
  EXPECT_EQ(modifiers[0]->GetValueFlexible(MODIFIER_WAR_EXHAUSTION).GetRaw(), -500);
  EXPECT_EQ(modifiers[1]->GetValueFlexible(MODIFIER_IC).GetRaw(), 100);
  EXPECT_EQ(modifiers[1]->GetValue("x").GetRaw(), 200);
  EXPECT_EQ(modifiers[2]->GetIcon(), 3);
  EXPECT_EQ(modifiers[2]->GetValueFlexible(MODIFIER_IC), CFixedPoint());
  EXPECT_EQ(Lines(log, LOG_ERROR), std::vector<std::string>{"unknown modifier 'foo' in file static_modifiers.txt"});
}

TEST_F(ModifierTest, ASetMadeBeforeAKeyWasAppendedReadsIt)
{
  // The set is made while the list has 105 keys. It has to gain slot 105 before the 0.3 can be
  // stored there.
  CModifier before;
  CModifierDefinition::Register(CreateAppendedModifierDefinition("oil_stockpile"));
  Read(before, "oil_stockpile = 0.3");
  ASSERT_EQ(before.GetSlotCount(), 106);
  EXPECT_EQ(before.GetValueFlexible(static_cast<ModifierType>(105)).GetRaw(), 300);
  EXPECT_EQ(before.GetEntry(105).key, CModifierDefinition::Get(105));
}

// Keys appended past the flags a set holds in itself: their flags live beside it, and a slot read or added
// there answers its value, one never set 0.
TEST_F(ModifierTest, AKeyAppendedBeyondTheSetsOwnFlagsReadsItsValue)
{
  // 105 + 30 = 135 definitions, and appended_n gets slot 105 + n, so appended_27 is slot 132.
  for (int32_t key = 0; key < 30; ++key)
    CModifierDefinition::Register(CreateAppendedModifierDefinition(("appended_" + std::to_string(key)).c_str()));
  ASSERT_EQ(CModifierDefinition::GetCount(), 135);
  CModifier set;
  Read(set, "appended_27 = 0.3");
  set.AddValue({CFixedPoint(0.2), CModifierDefinition::Get(130)});
  EXPECT_EQ(set.GetValueFlexible(static_cast<ModifierType>(132)).GetRaw(), 300);
  EXPECT_EQ(set.GetValueFlexible(static_cast<ModifierType>(130)).GetRaw(), 200);
  // 131 was not set although its neighbours were, 135 is one past the last slot and -1 lies before
  // the first. Each must answer 0.
  EXPECT_EQ(set.GetValueFlexible(static_cast<ModifierType>(131)), CFixedPoint());
  EXPECT_EQ(set.GetValueFlexible(static_cast<ModifierType>(135)), CFixedPoint());
  EXPECT_EQ(set.GetValueFlexible(static_cast<ModifierType>(-1)), CFixedPoint());
  CModifier sum;
  // Add has to follow the flags kept beside the set as well, or slot 132 would be missing from the
  // sum.
  sum.Add(set);
  EXPECT_EQ(sum.GetValueFlexible(static_cast<ModifierType>(132)).GetRaw(), 300);
}

// A set that outlives its key list (a null definition kept from one game's data to the next) fits a new, shorter
// list: one slot per new key, keeping the values of the slots that remain.
TEST_F(ModifierTest, ASetKeptAcrossAShorterNewKeyListHasASlotPerNewKey)
{
  CModifierDefinition::Register(CreateAppendedModifierDefinition("oil_stockpile"));
  CModifier kept;
  Read(kept, "oil_stockpile = 0.3");
  kept.AddValue({CFixedPoint(0.1), CModifierDefinition::Get(MODIFIER_IC)});
  ASSERT_EQ(kept.GetSlotCount(), 106);
  // The definitions that the entries point at are destroyed here, so the set must not be read
  // until Resize has fitted it to the new list.
  CModifierDefinition::DestroyAll();
  CModifierDefinition::CreateAll();
  kept.Resize();
  ASSERT_EQ(kept.GetSlotCount(), 105);
  // The name is read through the set's own entry, which must therefore point at a definition of
  // the new list.
  EXPECT_EQ(kept.GetEntry(104).key->GetNameKey(), CModifierDefinition::Get(104)->GetNameKey());
  EXPECT_EQ(kept.GetValueFlexible(MODIFIER_IC), CFixedPoint(0.1));
  kept.Clear();
  EXPECT_EQ(kept.GetValueFlexible(MODIFIER_IC), CFixedPoint());
}

TEST_F(ModifierTest, ArithmeticAgreesWithSlotBySlotArithmeticWhateverTheSlotsHeldBefore)
{
  // Values that return to 0, are scaled, multiplied and copied in every order: each set is checked against
  // plain arrays after every step.
  constexpr int32_t SETS = 3;
  constexpr int32_t SLOTS = 105;
  using Values = std::array<CFixedPoint, SLOTS>;
  // Each set has a plain array beside it, and each step is done on both. The arrays use
  // CFixedPoint arithmetic too, so products are cut in the same way.
  std::array<CModifier, SETS> sets;
  std::array<Values, SETS> expected{};
  // The output of this engine for a given seed is fixed by the standard and pick takes a plain
  // remainder, so each run goes through the same steps and a failing one can be repeated.
  std::mt19937 random(20261217);
  auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  // A few slots, so that values meet, cancel and come back.
  const int32_t slots[] = {0, 1, 7, 43, 63, 64, 104};
  // A factor of raw 0 wipes the slots, 1000 changes nothing, and -1 and 1 make small products that
  // are cut to 0, so slots return to 0 in several ways.
  const int32_t raws[] = {-1500, -1, 0, 1, 250, 1000, 2000};
  for (int32_t step = 0; step < 3000; ++step)
  {
    const int32_t a = pick(SETS);
    // b is drawn from one set fewer and moved past a, so the two differ: with a = 1, a draw of 0
    // stays 0 and a draw of 1 becomes 2.
    int32_t b = pick(SETS - 1);
    if (b >= a)
      ++b;
    const CFixedPoint factor = CFixedPoint::FromRaw(raws[pick(7)]);
    // 0 and 1 both add a single value, so that step is twice as likely as each of the others, and
    // 8 goes to the default branch.
    const int32_t operation = pick(9);
    switch (operation)
    {
    case 0:
    case 1:
    {
      const int32_t slot = slots[pick(7)];
      sets[a].AddValue({factor, CModifierDefinition::Get(slot)});
      expected[a][slot] += factor;
      break;
    }
    case 2:
      sets[a].Add(sets[b]);
      for (int32_t slot = 0; slot < SLOTS; ++slot)
        expected[a][slot] += expected[b][slot];
      break;
    case 3:
      sets[a].Subtract(sets[b]);
      for (int32_t slot = 0; slot < SLOTS; ++slot)
        expected[a][slot] -= expected[b][slot];
      break;
    case 4:
      sets[a].Multiply(sets[b]);
      for (int32_t slot = 0; slot < SLOTS; ++slot)
        expected[a][slot] *= expected[b][slot];
      break;
    case 5:
      sets[a].Scale(factor);
      for (CFixedPoint& value : expected[a])
        value *= factor;
      break;
    case 6:
      sets[a].Assign(sets[b]);
      expected[a] = expected[b];
      break;
    case 7:
      // AssignScaled has to give what Assign followed by Scale would, without touching the source.
      sets[a].AssignScaled(sets[b], factor);
      for (int32_t slot = 0; slot < SLOTS; ++slot)
        expected[a][slot] = expected[b][slot] * factor;
      break;
    default:
      if (pick(4) == 0)
      {
        sets[a].Clear();
        expected[a] = Values{};
      }
      else
      {
        // A copy carries on as the original would.
        CModifier copy(sets[b]);
        copy.Scale(factor);
        // The copy ends with this block, so sets[a] must not stay tied to it. Assignment takes the
        // values and not the contributors, which makes this possible.
        sets[a] = copy;
        for (int32_t slot = 0; slot < SLOTS; ++slot)
          expected[a][slot] = expected[b][slot] * factor;
      }
      break;
    }
    // All three sets are compared and not only the changed one, so a step that disturbs its source
    // or the third set is caught at once.
    for (int32_t set = 0; set < SETS; ++set)
      for (int32_t slot = 0; slot < SLOTS; ++slot)
      {
        ASSERT_EQ(sets[set].GetEntry(slot).value.GetRaw(), expected[set][slot].GetRaw())
            << "step " << step << ", operation " << operation << ", set " << set << ", slot " << slot;
        // The read by slot answers from the flags for a slot it takes as never set.
        ASSERT_EQ(sets[set].GetValueFlexible(static_cast<ModifierType>(slot)).GetRaw(), expected[set][slot].GetRaw())
            << "step " << step << ", operation " << operation << ", set " << set << ", slot " << slot;
      }
  }
}

TEST_F(ModifierTest, ASetChangedAfterBeingAddedAddsItsNewValuesNext)
{
  // A set added into one total and then changed: the next total it joins takes its values as they are now.
  // The sets start with sixteen values (the most a set lists beside its flags) or seventeen.
  struct SCase
  {
    const char* name;
    // How many slots the source has set before it is first added.
    int32_t values;
    void (*change)(CModifier& source);
  };
  // The cases cross the limit of sixteen from both sides: 16 values gain one, or 17 lose one when
  // MODIFIER_IC goes back to 0. Others change a value while the number of set slots stays the
  // same, which a comparison of counts would miss.
  const SCase cases[] = {
      {"one value more", 16, [](CModifier& source) { Set(&source, MODIFIER_ATTRITION, 3); }},
      {"a value changed", 16, [](CModifier& source) { Set(&source, MODIFIER_IC, 7); }},
      {"a value back to 0", 17, [](CModifier& source) { Set(&source, MODIFIER_IC, 0); }},
      {"a value back to 0 and a new one", 17,
       [](CModifier& source)
       {
         Set(&source, MODIFIER_IC, 0);
         Set(&source, MODIFIER_ATTRITION, 3);
       }},
      {"scaled", 16, [](CModifier& source) { source.Scale(CFixedPoint(2)); }},
      {"multiplied", 16,
       [](CModifier& source)
       {
         CModifier factors;
         Set(&factors, MODIFIER_IC, 3);
         source.Multiply(factors);
       }},
      {"added to", 16,
       [](CModifier& source)
       {
         CModifier more;
         Set(&more, MODIFIER_IC, 1);
         source.Add(more);
       }},
      {"added into itself", 16, [](CModifier& source) { source.Add(source); }},
      {"taken from", 16,
       [](CModifier& source)
       {
         CModifier less;
         Set(&less, MODIFIER_IC, 1);
         source.Subtract(less);
       }},
      {"assigned", 16,
       [](CModifier& source)
       {
         CModifier other;
         Set(&other, MODIFIER_ATTRITION, 2);
         source.Assign(other);
       }},
      {"assigned scaled", 17,
       [](CModifier& source)
       {
         CModifier other;
         Set(&other, MODIFIER_ATTRITION, 2);
         source.AssignScaled(other, CFixedPoint(3));
       }},
      {"read", 16, [](CModifier& source) { Read(source, "ic = 4"); }},
      {"cleared", 17, [](CModifier& source) { source.Clear(); }},
      {"rebuilt", 16,
       [](CModifier& source)
       {
         CModifier part;
         Set(&part, MODIFIER_ATTRITION, 2);
         // BeginRebuild empties the source, so it ends with the value of part alone and its
         // seventeen or sixteen earlier ones must be gone.
         source.BeginRebuild();
         source.Add(part);
         source.FinishRebuild();
       }},
      {"rebuilt, then given a value", 17,
       [](CModifier& source)
       {
         CModifier part;
         Set(&part, MODIFIER_ATTRITION, 2);
         source.BeginRebuild();
         source.Add(part);
         source.FinishRebuild();
         // This value comes after the rebuild is finished and has to reach the next total together
         // with the rebuilt one.
         Set(&source, MODIFIER_IC, 9);
       }},
  };
  for (const SCase& c : cases)
  {
    // The slot of MODIFIER_IC first, then slots that no case names.
    CModifier source;
    // MODIFIER_IC gets 0.5, and the slots after it get 1.0 for at = 1 up to 8.5 for at = 16. The
    // values differ, so a mix-up between slots shows.
    Set(&source, MODIFIER_IC, 0.5);
    for (int32_t at = 1; at < c.values; ++at)
      Set(&source, static_cast<ModifierType>(MODIFIER_SUPPLY_CONSUMPTION + at), 0.5 * (at + 1));
    CModifier first;
    // The source is added once before the change, so whatever it remembers from being added is in
    // place when the change comes.
    first.Add(source);
    c.change(source);
    CModifier second;
    // second begins with 0.25, so the check also shows that Add adds and does not overwrite: where
    // the source was changed to 7, the sum must be 7.25.
    Set(&second, MODIFIER_IC, 0.25);
    second.Add(source);
    for (int32_t slot = 0; slot < source.GetSlotCount(); ++slot)
    {
      const CFixedPoint base = slot == MODIFIER_IC ? CFixedPoint(0.25) : CFixedPoint();
      EXPECT_EQ(second.GetValueFlexible(static_cast<ModifierType>(slot)),
                base + source.GetValueFlexible(static_cast<ModifierType>(slot)))
          << c.name << ", slot " << slot;
    }
  }
}

TEST_F(ModifierTest, ARebuildRewritesTheContributorsInTheOrderAdded)
{
  CNamedModifier peace("Peace");
  Set(&peace, MODIFIER_IC, 0.5);
  CNamedModifier war("War");
  Set(&war, MODIFIER_IC, 1);
  war.GetFlexibleModifier().AddValue("x", CFixedPoint(0.1));
  CNamedModifier coastal("Coastal");
  Set(&coastal, MODIFIER_ATTRITION, 2);
  // Reads the names through the stored pointers in list order, repeats included.
  auto names = [](const CModifier& total)
  {
    std::vector<std::string> out;
    for (const CModifier* contributor : total.GetContributors())
      out.push_back(contributor->GetName().GetCharPtr());
    return out;
  };

  CModifier total;
  // The list begins with two contributors. The cases then run one after another on the same total,
  // so they find a list of 2, 1, 4, 4 and 0 contributors from the step before.
  total.Add(peace);
  total.Add(war);
  struct SCase
  {
    const char* name;
    std::vector<const CModifier*> added;
    std::vector<std::string> contributors;
    double ic;
  };
  // The last number is the sum over the added sets: for "more" it is 1 + 0 + 0.5 + 1 = 2.5, with
  // war counted twice.
  const SCase cases[] = {
      {"fewer", {&coastal}, {"Coastal"}, 0},
      {"more", {&war, &coastal, &peace, &war}, {"War", "Coastal", "Peace", "War"}, 2.5},
      {"as many", {&peace, &peace, &coastal, &war}, {"Peace", "Peace", "Coastal", "War"}, 2},
      {"none", {}, {}, 0},
      {"from none", {&war}, {"War"}, 1},
  };
  for (const SCase& c : cases)
  {
    total.BeginRebuild();
    // BeginRebuild empties the values at once, so nothing of the previous total may be seen before
    // the first Add.
    EXPECT_EQ(total.GetValueFlexible(MODIFIER_IC), CFixedPoint()) << c.name;
    EXPECT_TRUE(total.GetFlexibleModifier().IsEmpty()) << c.name;
    for (const CModifier* modifier : c.added)
      total.Add(*modifier);
    total.FinishRebuild();
    EXPECT_EQ(names(total), c.contributors) << c.name;
    // A rebuild shorter than the one before must also cut off the contributors left at the end of
    // the list.
    EXPECT_EQ(total.GetContributors().GetSize(), static_cast<int32_t>(c.contributors.size())) << c.name;
    EXPECT_EQ(total.GetValueFlexible(MODIFIER_IC), CFixedPoint(c.ic)) << c.name;
  }
  // Only war was added in the last case. Its x counts once and has not piled up over the earlier
  // rebuilds.
  EXPECT_EQ(total.GetValue("x"), CFixedPoint(0.1));
  EXPECT_EQ(total.GetValueBreakdownText(MODIFIER_IC, CFixedPoint(1)).GetString(), "War: \xA7G+1.00\xA7!");

  // Taking a contributor away or clearing in the middle of a rebuild sees the list as rebuilt so far.
  total.BeginRebuild();
  total.Add(peace);
  total.Add(coastal);
  // This takes peace out of the list being rebuilt and leaves coastal at its head: 0.5 + 0 - 0.5 +
  // 1 = 1 for MODIFIER_IC.
  total.Subtract(peace);
  total.Add(war);
  total.FinishRebuild();
  EXPECT_EQ(names(total), (std::vector<std::string>{"Coastal", "War"}));
  EXPECT_EQ(total.GetValueFlexible(MODIFIER_IC), CFixedPoint(1));
  total.BeginRebuild();
  total.Add(peace);
  // Clear drops peace, and the rebuild carries on from an empty list.
  total.Clear();
  total.Add(coastal);
  total.FinishRebuild();
  EXPECT_EQ(names(total), (std::vector<std::string>{"Coastal"}));
}

// A total rebuilt daily keeps its flexible values while their sources and the total stay as they were: every
// change between two rebuilds must show in the next one as in a total built afresh from the same sources.
TEST_F(ModifierTest, ARebuildsFlexibleValuesFollowEveryChangeBetweenRebuilds)
{
  // The sums of the keys the sources use and every contribution in order, with its timing.
  const auto describe = [](const CModifier& total)
  {
    // The text joins the key count, five sums and each contribution as key:value/current, with a t
    // for a timed one, so a single comparison covers totals, order and timing.
    std::string text = std::to_string(total.GetFlexibleModifier().GetKeyCount()) + " keys:";
    for (const char* key : {"a", "b", "c", "t", "z"})
      text += std::string(" ") + key + "=" + total.GetValue(key).ToScriptText().GetCharPtr();
    text += " |";
    for (const CFlexibleModifierEntry* entry : total.GetFlexibleModifier().GetContributions())
      text += " " + std::string(entry->GetKey().GetCharPtr()) + ":" + entry->GetValue().ToScriptText().GetCharPtr() +
              "/" + entry->GetCurrent().ToScriptText().GetCharPtr() + (entry->IsTimed() ? "t" : "");
    return text;
  };
  const auto rebuild = [](CModifier& total, const std::vector<const CModifier*>& sources)
  {
    total.BeginRebuild();
    for (const CModifier* source : sources)
      total.Add(*source);
    total.FinishRebuild();
    // Expiring comes after the rebuild, so timed values are settled for the current date before
    // the total is compared.
    total.GetFlexibleModifier().ExpireEntries();
  };
  struct SSources
  {
    // a holds the flexible keys a and b, b and other hold the key b, plain holds only a slot
    // value, and timed holds a value that ends.
    CNamedModifier a{"A"};
    CNamedModifier b{"B"};
    CNamedModifier other{"Other"};
    CNamedModifier plain{"Plain"};
    CNamedModifier timed{"Timed"};
  };
  struct SCase
  {
    const char* name;
    // Changes the sources or the total after two rebuilds from a, plain and b; answers the next sources.
    std::vector<const CModifier*> (*change)(SSources&, CModifier& total, const std::function<void()>& nextDay);
  };
  // Each result is compared with a new total, so the table needs no sums. For example, with a
  // source more the key b is 0.2 + 0.3 + 0.2 = 0.7, and with another source in place of b it is
  // 0.2 + 0.4 = 0.6.
  const SCase cases[] = {
      {"nothing changes", [](SSources& s, CModifier&, const std::function<void()>&)
       { return std::vector<const CModifier*>{&s.a, &s.plain, &s.b}; }},
      {"a source's value changes", [](SSources& s, CModifier&, const std::function<void()>&)
       {
         s.a.GetFlexibleModifier().AddValue("a", CFixedPoint(0.5));
         return std::vector<const CModifier*>{&s.a, &s.plain, &s.b};
       }},
      {"a source gains a key", [](SSources& s, CModifier&, const std::function<void()>&)
       {
         s.b.GetFlexibleModifier().AddValue("c", CFixedPoint(1));
         return std::vector<const CModifier*>{&s.a, &s.plain, &s.b};
       }},
      {"a source loses its values", [](SSources& s, CModifier&, const std::function<void()>&)
       {
         s.b.GetFlexibleModifier().Clear();
         return std::vector<const CModifier*>{&s.a, &s.plain, &s.b};
       }},
      {"a source is assigned the same values", [](SSources& s, CModifier&, const std::function<void()>&)
       {
         // The source is assigned an equal copy of itself, so the sums must come out as if nothing
         // had changed.
         s.b.Assign(CNamedModifier(s.b));
         return std::vector<const CModifier*>{&s.a, &s.plain, &s.b};
       }},
      {"the total is added to after its rebuild", [](SSources& s, CModifier& total, const std::function<void()>&)
       {
         // No source holds z, so the next rebuild has to drop it instead of keeping the total's
         // values as they are.
         total.GetFlexibleModifier().AddValue("z", CFixedPoint(1));
         return std::vector<const CModifier*>{&s.a, &s.plain, &s.b};
       }},
      {"the order changes", [](SSources& s, CModifier&, const std::function<void()>&)
       { return std::vector<const CModifier*>{&s.b, &s.plain, &s.a}; }},
      {"a source fewer", [](SSources& s, CModifier&, const std::function<void()>&)
       { return std::vector<const CModifier*>{&s.a, &s.plain}; }},
      {"a source more", [](SSources& s, CModifier&, const std::function<void()>&)
       { return std::vector<const CModifier*>{&s.a, &s.plain, &s.b, &s.a}; }},
      {"another source in its place", [](SSources& s, CModifier&, const std::function<void()>&)
       { return std::vector<const CModifier*>{&s.a, &s.plain, &s.other}; }},
      {"a timed source ends", [](SSources& s, CModifier& total, const std::function<void()>& nextDay)
       {
         // Rebuilt with it while it runs; then its end passes with no other change.
         const std::vector<const CModifier*> sources{&s.a, &s.plain, &s.b, &s.timed};
         total.BeginRebuild();
         for (const CModifier* source : sources)
           total.Add(*source);
         total.FinishRebuild();
         total.GetFlexibleModifier().ExpireEntries();
         // The value ends on 2 January and these two calls lead to the 3rd. Nothing but the date
         // changes, and t must still be gone after the next rebuild.
         nextDay();
         nextDay();
         return sources;
       }},
  };
  const std::function<void()> nextDay = [this] { NextDay(); };
  for (const SCase& c : cases)
  {
    SetToday("1936.1.1");
    SSources s;
    s.a.GetFlexibleModifier().AddValue("a", CFixedPoint(0.1));
    s.a.GetFlexibleModifier().AddValue("b", CFixedPoint(0.2));
    s.b.GetFlexibleModifier().AddValue("b", CFixedPoint(0.3));
    s.other.GetFlexibleModifier().AddValue("b", CFixedPoint(0.4));
    Set(&s.plain, MODIFIER_IC, 1);
    s.timed.GetFlexibleModifier().AddEntry(std::make_unique<CFlexibleModifierEntry>(
        "t", CFixedPoint(0.7), CTorDate::FromText("1936.1.1"), CTorDate::FromText("1936.1.2")));
    CModifier total;
    rebuild(total, {&s.a, &s.plain, &s.b});
    // The second rebuild meets unchanged sources, the situation in which flexible values can be
    // kept, so the change that follows is made on top of kept values.
    rebuild(total, {&s.a, &s.plain, &s.b});
    const std::vector<const CModifier*> sources = c.change(s, total, nextDay);
    rebuild(total, sources);
    // This total has no earlier rebuild to keep anything from, which makes it the reference.
    CModifier afresh;
    rebuild(afresh, sources);
    EXPECT_EQ(describe(total), describe(afresh)) << c.name;
    // plain is among the sources once in each case, so the slot has to read 1 whether or not the
    // flexible values were kept.
    EXPECT_EQ(total.GetValueFlexible(MODIFIER_IC), CFixedPoint(1)) << c.name;
  }

  // Read in the middle of a rebuild, the values are those of the sources added so far.
  SSources s;
  s.a.GetFlexibleModifier().AddValue("b", CFixedPoint(0.2));
  s.b.GetFlexibleModifier().AddValue("b", CFixedPoint(0.3));
  CModifier total;
  rebuild(total, {&s.a, &s.b});
  rebuild(total, {&s.a, &s.b});
  total.BeginRebuild();
  total.Add(s.a);
  // The last finished rebuild gave 0.5, but in the middle of this one only the 0.2 of s.a may be
  // seen.
  EXPECT_EQ(total.GetValue("b"), CFixedPoint(0.2));
  total.Add(s.b);
  total.FinishRebuild();
  EXPECT_EQ(total.GetValue("b"), CFixedPoint(0.5));
  // The b of the second source meets a key that is already there, so it raises the total to 0.5
  // without a second contribution.
  EXPECT_EQ(total.GetFlexibleModifier().GetContributions().GetSize(), 1);
}
