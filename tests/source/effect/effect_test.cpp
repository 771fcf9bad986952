/*
 * Checks how the effect classes read script, find their targets, run and describe themselves.
 * Tests build an effect from a single token or a block of text, then ask its getters, execute it
 * on a scope or compare its description. Tests that read child statements first put their own
 * class behind a keyword with a scoped row, since a block looks its children up by keyword. All
 * tests share a small world made anew for each of them: two countries, four provinces and a
 * handful of texts.
 */
#include "effect/effect.h"

#include "application/headlessgame.h"
#include "effect/politicseffects.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Small world for the tests: countries AAA and BBB and provinces 0 to 3. The expected owners,
// names and texts in the tests below depend on these exact values.
class EffectTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB"});
    m_Aaa = CCountryTag::Find("AAA");
    m_Bbb = CCountryTag::Find("BBB");
    m_Harbour.SetName(CString("Harbour"));
    // The index in m_Provinces equals the province id, so the tests can write m_Provinces[2] for
    // province 2. Only that one gets a template, and with it the name that the $WHERE$ placeholder
    // shows.
    for (int32_t id = 0; id <= 3; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, id == 2 ? &m_Harbour : nullptr));
    // Province 2 belongs to BBB and province 3 to AAA, while 0 and 1 have no owner. The target
    // test reads these owners back through a scope that holds provinces and no countries.
    m_Provinces[2]->SetOwner(m_Bbb);
    m_Provinces[3]->SetOwner(m_Aaa);
    HandProvincesToGameState(m_Provinces);
  }
  void TearDown() override
  {
    // The fixture still owns the provinces after handing them over, so the game state goes first,
    // while they exist, and only then is the vector emptied.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyStaticModifiers();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // Feeds one token straight to a new effect of the class asked for. No keyword is looked up, so a
  // class can be tested without a row for it.
  template <typename T> static std::unique_ptr<T> ReadValue(const ScriptToken& token)
  {
    auto effect = std::make_unique<T>();
    effect->ReadValue(token);
    return effect;
  }
  // Reads the text as the inside of a block, without outer braces. Statements that the class does
  // not take as its own members become children through the keyword rows in force at that moment.
  template <typename T> static std::unique_ptr<T> ReadBlock(const std::string& text)
  {
    auto effect = std::make_unique<T>();
    MakeReader(text)->ReadObject(*effect);
    return effect;
  }
  // Returns the text as a std::string, which is copied before the local buffer is destroyed. The
  // zeros and the empty string start the description at the outermost level.
  static std::string Description(const CEffect& effect, CEventScope scope)
  {
    CString out;
    return effect.FormatDescription(out, scope, 0, CString(), 0).GetCharPtr();
  }

  // One text per line, as key;text; with placeholders between dollar signs. GAIN and LOSE supply
  // the word for $DIRECTION$. PLAIN_KEY has no placeholder, to show that a text without any comes
  // out as it stands.
  ScopedTexts m_Texts{"GAIN;gain;\nLOSE;lose;\nBOOL_KEY;$DIRECTION$ at $WHERE$;\nVALUE_KEY;$DIRECTION$ $VALUE$;\n"
                        "CHANGE_KEY;$DIRECTION$ $VALUE$ $PERC$ at $WHERE$;\nPLAIN_KEY;no change here;\n"};
  CCountryTag m_Aaa;
  CCountryTag m_Bbb;
  // Declared before m_Provinces, so it is destroyed after them: province 2 is built with a pointer
  // to it.
  CProvinceTemplate m_Harbour{2, 0};
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// Makes a plain text token. Word("yes") therefore differs from YES below, which carries the
// keyword's id, and the families tell the two apart.
ScriptToken Word(const char* text) { return ScriptToken(TOKEN_STRING, text); }
const ScriptToken THIS(KEYWORD_THIS, "this");
const ScriptToken FROM(KEYWORD_FROM, "from");
const ScriptToken YES(KEYWORD_YES, "yes");
const ScriptToken NO(KEYWORD_NO, "no");

// Gives each family a fitting token and, for several, one it cannot use, which leaves the default
// value behind. Amounts are in thousandths throughout, so 1.5 is the raw value 1500.
TEST_F(EffectTest, TheFamiliesReadTheirValues)
{
  EXPECT_EQ(ReadValue<CValueEffect>(ScriptToken(TOKEN_DECIMAL, "1.5"))->GetAmount(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(ReadValue<CValueEffect>(Word("lots"))->GetAmount(), CFixedPoint());
  const auto thisValue = ReadValue<CValueEffect>(THIS);
  EXPECT_TRUE(thisValue->IsThis());
  EXPECT_EQ(thisValue->GetAmount(), CFixedPoint());

  RecordingLog log({LOG_ERROR});
  // A whole-number effect drops the fraction and keeps the rest in thousandths: 3.7 becomes 3 and
  // is stored as 3000. This cut is silent, as the next line checks before the saturations add
  // their errors.
  EXPECT_EQ(ReadValue<CIntEffect>(ScriptToken(TOKEN_DECIMAL, "3.7"))->GetAmount(), 3000);
  EXPECT_TRUE(log.Lines().empty());
  // 3000000 times 1000 is 3000000000, more than a 32-bit integer holds, so the amount stops at the
  // largest value and an error is logged. The negative case stops at the smallest.
  EXPECT_EQ(ReadValue<CIntEffect>(ScriptToken(TOKEN_INTEGER, "3000000"))->GetAmount(), 2147483647);
  EXPECT_EQ(ReadValue<CIntEffect>(ScriptToken(TOKEN_INTEGER, "-3000000"))->GetAmount(), -2147483647 - 1);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR).size(), 2u) << "each saturation has its line";
  EXPECT_TRUE(ReadValue<CIntEffect>(FROM)->IsFrom());

  EXPECT_TRUE(ReadValue<CBoolEffect>(YES)->GetValue());
  EXPECT_FALSE(ReadValue<CBoolEffect>(NO)->GetValue());
  EXPECT_FALSE(ReadValue<CBoolEffect>(Word("yes"))->GetValue()) << "a text is no keyword";
  const auto thisBool = ReadValue<CBoolEffect>(THIS);
  EXPECT_TRUE(thisBool->IsThis());
  EXPECT_FALSE(thisBool->GetValue());

  const auto thisText = ReadValue<CStringEffect>(THIS);
  EXPECT_TRUE(thisText->IsThis());
  // A keyword token sets the THIS mark and still leaves its text in the effect, so both can be
  // asked for.
  EXPECT_EQ(thisText->GetText(), CString("this"));
  EXPECT_EQ(ReadValue<CSuspendElectionEffect>(Word("Some Text"))->GetText(), CString("Some Text"));
  EXPECT_EQ(ReadValue<CFlagEffect>(Word("war_won"))->GetFlag(), CString("war_won"));

  // The tag is found although it is written in small letters. An unknown tag such as ZZZ gives the
  // null tag.
  EXPECT_EQ(ReadValue<CCountryTargetEffect>(Word("aaa"))->GetTarget(CEventScope()), m_Aaa);
  EXPECT_TRUE(ReadValue<CCountryTargetEffect>(Word("ZZZ"))->GetTarget(CEventScope()).IsNull());

  // A spy effect takes either a country or a number from the same place. Whichever it gets, the
  // other stays at its default: a null target or an amount of zero.
  const auto spyTag = ReadValue<CSpyEffect>(Word("BBB"));
  EXPECT_EQ(spyTag->GetTarget(CEventScope()), m_Bbb);
  EXPECT_EQ(spyTag->GetAmount(), CFixedPoint());
  const auto spyAmount = ReadValue<CSpyEffect>(ScriptToken(TOKEN_DECIMAL, "2.5"));
  EXPECT_TRUE(spyAmount->GetTarget(CEventScope()).IsNull());
  EXPECT_EQ(spyAmount->GetAmount(), CFixedPoint::FromRaw(2500));

  const auto variable = ReadBlock<CVariableEffect>("which = x value = 1.5");
  EXPECT_EQ(variable->GetName(), CString("x"));
  EXPECT_EQ(variable->GetAmount(), CFixedPoint::FromRaw(1500));
}

TEST_F(EffectTest, ModifierEffectsFindTheirStaticModifierOrLogTheName)
{
  // The table must hold quiet_times before the lookups below, or the known name would be reported
  // as well.
  ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("quiet_times = { }\n"));
  RecordingLog log({LOG_ERROR});
  const auto known = ReadBlock<CAddModifierEffect>("name = quiet_times duration = 30");
  EXPECT_EQ(known->GetModifier(), FindStaticModifier(*GetStaticModifiers(), CString("quiet_times")));
  EXPECT_NE(known->GetModifier(), nullptr);
  EXPECT_EQ(known->GetDuration(), 30);
  // An unknown name does not stop the block: the modifier stays null and the duration after it is
  // still read.
  const auto unknown = ReadBlock<CAddModifierEffect>("name = loud_times duration = 2");
  EXPECT_EQ(unknown->GetModifier(), nullptr);
  EXPECT_EQ(unknown->GetDuration(), 2);
  EXPECT_EQ(ReadValue<CRemoveModifierEffect>(Word("gone"))->GetModifier(), nullptr);
  EXPECT_EQ(ReadValue<CRemoveModifierEffect>(Word("quiet_times"))->GetModifier(), known->GetModifier());
  // Exactly two errors, in reading order. The two lookups of quiet_times add none.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown modifier-type 'loud_times'.", "Unknown modifier-type 'gone'."}));
}

TEST_F(EffectTest, AMultipleTargetBlockReadsItsLimitDistanceOrganisationAndChildren)
{
  const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE, MakeEffect<PrestigeEffect>());
  // The block's own members stand between its children on purpose. Limit, distance and orgtag are
  // taken by the block itself, so of the five statements only the two prestige ones are counted as
  // children.
  const auto block = ReadBlock<CMultipleTargetEffect>(
      "limit = { tag = AAA } prestige = 2 distance = 3 orgtag = UN prestige = -1");
  EXPECT_EQ(block->GetLimit().GetChildren().size(), 1u);
  EXPECT_EQ(block->GetDistance(), 3);
  EXPECT_EQ(block->GetOrganisationTag(), CString("UN"));
  ASSERT_EQ(block->GetChildren().GetSize(), 2);
  EXPECT_EQ(block->GetChildren().GetTailData()->GetKeyword(), KEYWORD_PRESTIGE);
}

TEST_F(EffectTest, TargetsResolveOnTheScopeTheyRunOn)
{
  const auto thisTarget = ReadValue<CCountryTargetEffect>(THIS);
  const auto fromTarget = ReadValue<CCountryTargetEffect>(FROM);
  const auto stored = ReadValue<CCountryTargetEffect>(Word("BBB"));
  CEventScope countries;
  countries.country = m_Aaa;
  countries.fromCountry = m_Bbb;
  CEventScope provinces;
  provinces.province = 2;
  provinces.fromProvince = 3;
  // A scope built from another one keeps that one as its root. The two countries are then swapped,
  // so that each answer below shows whether it came from the root or from the switched scope
  // itself.
  CEventScope switched(countries);
  switched.country = m_Bbb;
  switched.fromCountry = m_Aaa;
  struct Case
  {
    const CCountryTargetEffect* effect;
    const CEventScope* scope;
    CCountryTag target;
  };
  // With provinces instead of countries the owner is used: THIS on province 2 gives BBB and FROM
  // on province 3 gives AAA. On the switched scope both still answer from the root, AAA and BBB. A
  // stored tag does not depend on the scope.
  const Case cases[] = {
      {thisTarget.get(), &countries, m_Aaa}, {thisTarget.get(), &provinces, m_Bbb}, {thisTarget.get(), &switched, m_Aaa},
      {fromTarget.get(), &countries, m_Bbb}, {fromTarget.get(), &provinces, m_Aaa}, {fromTarget.get(), &switched, m_Bbb},
      {stored.get(), &countries, m_Bbb},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.effect->GetTarget(*c.scope), c.target);

  // The diplomatic family differs from the country targets above: its FROM is the switched scope's
  // own from-country, AAA, where theirs is the root's BBB. A spy effect's THIS is the switched
  // scope's own country, not the root's.
  const auto yes = ReadValue<CDiplomaticEffect>(YES);
  EXPECT_EQ(yes->GetTarget(switched), m_Bbb) << "the switched scope's own country";
  EXPECT_EQ(ReadValue<CDiplomaticEffect>(THIS)->GetTarget(switched), m_Aaa) << "the root's";
  EXPECT_EQ(ReadValue<CDiplomaticEffect>(FROM)->GetTarget(switched), m_Aaa) << "the scope's own from-country";
  EXPECT_EQ(ReadValue<CSpyEffect>(THIS)->GetTarget(switched), m_Bbb);
}

TEST_F(EffectTest, ChildrenRunInScriptOrderAndTheNullEntriesStayUnchanged)
{
  std::vector<std::string> log;
  const ScopedEffectRow money(KEYWORD_MONEY, EEffectForm::VALUE, [&log](const ScriptReader&) -> std::unique_ptr<CEffect>
                              { return std::make_unique<RecordingValueEffect>("money", &log); });
  const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE, MakeEffect<PrestigeEffect>());
  // Puts an infrastructure effect behind the dissent keyword, so that one block can change a
  // country through prestige and a province through dissent.
  const ScopedEffectRow dissent(KEYWORD_DISSENT, EEffectForm::VALUE, MakeEffect<InfrastructureEffect>());
  const ScopedEffectRow block(KEYWORD_EFFECT, EEffectForm::BLOCK, MakeEffect<CEffect>());
  // The nested block runs at its own place among its siblings, which gives money 1, 3, 4. The
  // prestige inside and outside it adds up to 2 + 0.5, the raw 2500 checked below.
  const auto effect = ReadBlock<CEffect>("money = 1 effect = { prestige = 2 money = 3 } prestige = 0.5 money = 4");
  CEventScope scope;
  scope.country = m_Aaa;
  effect->Execute(scope, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"money 1 AAA", "money 3 AAA", "money 4 AAA"}));
  EXPECT_EQ(m_Aaa.GetCountry()->GetPrestige(), CFixedPoint::FromRaw(2500));

  // A later child sees what an earlier one changed: the prestige is read back by the next addition.
  const auto twice = ReadBlock<CEffect>("prestige = 1 prestige = 1");
  // Starts from the 2500 left by the first run: 2500 + 1000 + 1000 = 4500.
  twice->Execute(scope, 0);
  EXPECT_EQ(m_Aaa.GetCountry()->GetPrestige(), CFixedPoint::FromRaw(4500));

  // The null country and province 0 (and provinces outside the table) stay as they were.
  const auto change = ReadBlock<CEffect>("prestige = 5 dissent = 5");
  // A scope left as built has no country and province 0, which the game treats as no place at all.
  // Number 99 lies beyond the four provinces of the table.
  CEventScope nowhere;
  change->Execute(nowhere, 0);
  CEventScope outside;
  outside.province = 99;
  change->Execute(outside, 0);
  EXPECT_EQ(CCountryDataBase::GetInstance()->GetCountry(0)->GetPrestige(), CFixedPoint());
  EXPECT_EQ(m_Provinces[0]->GetInfrastructure(), CFixedPoint());
  CEventScope province;
  // The same block does change a real province, so the zeros above come from the scopes and not
  // from an effect that does nothing.
  province.province = 1;
  change->Execute(province, 0);
  EXPECT_EQ(m_Provinces[1]->GetInfrastructure(), CFixedPoint(5));
}

TEST_F(EffectTest, RunsOfOneKeywordAreDescribedInOneLineByTheirLast)
{
  const ScopedEffectRow money(KEYWORD_MONEY, EEffectForm::VALUE, [](const ScriptReader&) -> std::unique_ptr<CEffect>
                              { return std::make_unique<RecordingValueEffect>("money", nullptr); });
  const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE, [](const ScriptReader&) -> std::unique_ptr<CEffect>
                                 { return std::make_unique<RecordingValueEffect>("prestige", nullptr); });
  const ScopedEffectRow quiet(KEYWORD_DISSENT, EEffectForm::VALUE, [](const ScriptReader&) -> std::unique_ptr<CEffect>
                              { return std::make_unique<RecordingValueEffect>("", nullptr); });
  const ScopedEffectRow block(KEYWORD_EFFECT, EEffectForm::BLOCK, MakeEffect<CEffect>());
  const CEventScope scope;
  EXPECT_EQ(Description(*ReadBlock<CEffect>("money = 1 money = 2 prestige = 3 money = 4"), scope),
            "   money 0: 1\xA7W,\xA7Y 2\n"
            "   prestige 1: 3\n"
            "   money 2: 4\n");
  EXPECT_EQ(Description(*ReadBlock<CEffect>("money = 1 dissent = 2 money = 3"), scope),
            "   money 0: 1\n"
            "   money 2: 3\n")
      << "a one-character line is left out; its place in the count is not";
  // Every level indents by three more spaces. A nested block counts on from its own place: the
  // inner effect is number 1 in its parent, so the money in it is numbered 1 too.
  EXPECT_EQ(Description(*ReadBlock<CEffect>("effect = { prestige = 1 effect = { money = 2 } }"), scope),
            "      prestige 0: 1\n"
            "         money 1: 2\n");
  EXPECT_EQ(Description(*ReadBlock<CEffect>(""), scope), "");

  // Whatever the class, a statement keeps the keyword it was read under.
  const ScopedEffectRow war(KEYWORD_WAR, EEffectForm::VALUE, MakeEffect<CDiplomaticEffect>());
  EXPECT_EQ(ReadBlock<CEffect>("war = BBB")->GetChildren().GetHeadData()->GetKeyword(), KEYWORD_WAR);
}

// A yes/no effect described with a key of its own.
class WhereEffect : public CBoolEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const override
  {
    return DescribeWithKey(out, scope, "BOOL_KEY");
  }
};

// A value effect described with a key of its own.
class AmountEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const override
  {
    return DescribeWithKey(out, scope, "VALUE_KEY");
  }
};

TEST_F(EffectTest, DescriptionsFillTheFamiliesPlaceholdersAndChangeNothing)
{
  const ScopedEffectRow port(KEYWORD_PORT, EEffectForm::VALUE, MakeEffect<WhereEffect>());
  const ScopedEffectRow money(KEYWORD_MONEY, EEffectForm::VALUE, MakeEffect<AmountEffect>());
  CEventScope scope;
  scope.province = 2;
  const std::string province = "Harbour";
  // Checksums of the game state taken before and after the description show that asking for a text
  // leaves the game alone.
  const std::vector<SObjectChecksum> before = ComputeObjectChecksums(*CCurrentGameState::GetInstance(), {});
  // Yes and no choose the words of GAIN and LOSE. For a number the sign moves into the word and
  // the colour: -2 is shown as a red 2.00 after lose, with no minus.
  EXPECT_EQ(Description(*ReadBlock<CEffect>("port = yes port = no money = -2 money = 1.5"), scope),
            "   gain at \xA7Y" + province + "\xA7W"
            "   lose at \xA7Y" + province + "\xA7W"
            "   lose \xA7R" "2.00\xA7W"
            "   gain \xA7G" "1.50\xA7W");
  EXPECT_EQ(ComputeObjectChecksums(*CCurrentGameState::GetInstance(), {}), before);
  CString out;
  // A text effect answers with this fixed text whatever the key; ANY is not among the texts of the
  // fixture.
  EXPECT_EQ(std::string(CStringEffect().DescribeWithKey(out, scope, "ANY").GetCharPtr()), "DON'T CALL THIS ONE");
}

// A value and a whole-number effect of a given amount in thousandths, described by a key of the test's.
class ChangeValueEffect : public CValueEffect
{
public:
  // Sets the raw amount directly, past the reading. The key is kept as a pointer and not copied,
  // so it must outlive the effect; the cases below pass string literals.
  ChangeValueEffect(int32_t raw, const char* key) : m_Key(key) { m_Amount = CFixedPoint::FromRaw(raw); }
  CString& Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const override
  {
    return DescribeWithKey(out, scope, m_Key);
  }

private:
  const char* m_Key;
};

class ChangeIntEffect : public CIntEffect
{
public:
  // Reading a script always leaves whole thousands here. Setting the amount by hand allows 2500
  // and -2999 as well, which show how the description rounds.
  explicit ChangeIntEffect(int32_t raw) { m_Amount = raw; }
  CString& Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const override
  {
    return DescribeWithKey(out, scope, "CHANGE_KEY");
  }
};

TEST_F(EffectTest, AChangeSaysItsAmountDirectionPercentageAndProvince)
{
  CEventScope scope;
  scope.province = 2;
  const std::string at = " at \xA7YHarbour\xA7W";
  // One amount and the text expected for it. The percentage is the amount less one: 2.5 gives
  // +150.0%, -0.5 gives -150.0% and 0 gives -100.0%. Its colour follows the amount and not the
  // percentage, so 1.000 shows a green 0.0%. Whole-number effects do not fill $PERC$, which leaves
  // the missing-text mark, and they cut towards zero: -2999 is shown as 2.
  struct SCase
  {
    int32_t raw;
    bool whole;
    const char* key;
    std::string text;
  } cases[] = {
      {2500, false, "CHANGE_KEY", "gain \xA7G" "2.50\xA7W \xA7G+150.0%\xA7W" + at},
      {-500, false, "CHANGE_KEY", "lose \xA7R" "0.50\xA7W \xA7R-150.0%\xA7W" + at},
      {1000, false, "CHANGE_KEY", "gain \xA7G" "1.00\xA7W \xA7G" "0.0%\xA7W" + at},
      {0, false, "CHANGE_KEY", "gain \xA7Y" "0.00\xA7W \xA7Y-100.0%\xA7W" + at},
      {1234, false, "PLAIN_KEY", "no change here"},
      {-3000, true, "CHANGE_KEY", "lose \xA7R" "3\xA7W NO_TEXT_FOR_KEY PERC" + at},
      {2500, true, "CHANGE_KEY", "gain \xA7G" "2\xA7W NO_TEXT_FOR_KEY PERC" + at},
      {-2999, true, "CHANGE_KEY", "lose \xA7R" "2\xA7W NO_TEXT_FOR_KEY PERC" + at},
      {0, true, "CHANGE_KEY", "gain \xA7Y" "0\xA7W NO_TEXT_FOR_KEY PERC" + at},
  };
  for (const SCase& c : cases)
  {
    CString out;
    // The whole-number class has its key built in, so the key of the case counts only in the other
    // branch.
    if (c.whole)
      ChangeIntEffect(c.raw).Describe(out, scope, CString(), 0);
    else
      ChangeValueEffect(c.raw, c.key).Describe(out, scope, CString(), 0);
    EXPECT_EQ(std::string(out.GetCharPtr()), c.text) << c.raw << (c.whole ? " whole" : "");
  }
}

// Describes the country of its scope and the letters the switch left.
class ScopeNameEffect : public CEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const override
  {
    // The line ends with its own line break. Before any switch prevCountry has no letters, so the
    // outer line ends right after the word and a space.
    out += CString(scope.country.GetTag()) + " after " + scope.prevCountry + "\n";
    return out;
  }
};

// A block whose children are described in the scope of its target.
class SwitchEffect : public CEffect
{
public:
  // The target is a member, so it lives as long as the effect, and it is handed to the base only
  // in the body, once it has been built.
  explicit SwitchEffect(const ScriptToken& target) : m_Target(target) { SetScopeTarget(m_Target); }

private:
  SScopeTarget m_Target;
};

TEST_F(EffectTest, AScopeSwitchDescribesItsChildrenInTheScopeOfItsTarget)
{
  CEffect block;
  // The children are made with new and never deleted here; the block takes them over. The returned
  // reference is the child just added, which makes the cast valid.
  auto& toBbb = static_cast<SwitchEffect&>(block.AddChild(new SwitchEffect(ScriptToken(TOKEN_STRING, "BBB"))));
  toBbb.AddChild(new ScopeNameEffect());
  block.AddChild(new ScopeNameEffect());
  CEventScope scope;
  scope.country = m_Aaa;
  // The child of the switch is one level deeper and sees BBB, with AAA as the country before it.
  // Its sibling after the switch sees AAA again, so the switch ends with its block.
  EXPECT_EQ(Description(block, scope), "      BBB after AAA\n   AAA after \n");
  EXPECT_EQ(scope.country, m_Aaa);
}

TEST_F(EffectTest, AnUnknownKeyIsReportedAndItsBlockRunsNothing)
{
  const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE, MakeEffect<PrestigeEffect>());
  RecordingLog log({LOG_ERROR});
  // An unknown key with a block and one with a plain value behave differently. The block conjure
  // stays as a child that does nothing, while wish = 3 leaves no child, hence three children from
  // four statements.
  const auto effect = ReadBlock<CEffect>("prestige = 1\nconjure = { prestige = 7 }\nprestige = 2\nwish = 3\n");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown effect-type 'conjure' in test.txt line: 2",
                                      "Unknown effect-type 'wish' in test.txt line: 4"}));
  ASSERT_EQ(effect->GetChildren().GetSize(), 3) << "the block is a switch to a target that is none";
  CEventScope scope;
  scope.country = m_Aaa;
  effect->Execute(scope, 0);
  // 1 + 2 from the two statements around the block; the 7 inside it is not added.
  EXPECT_EQ(m_Aaa.GetCountry()->GetPrestige(), CFixedPoint(3)) << "nothing of the block ran";
  EXPECT_EQ(Description(*effect, scope), "") << "nor is it described";
}

TEST_F(EffectTest, ADeepAndWideTreeIsFreedWhole)
{
  const ScopedEffectRow block(KEYWORD_EFFECT, EEffectForm::BLOCK, MakeEffect<CEffect>());
  const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE, MakeEffect<PrestigeEffect>());
  std::string text;
  // Each level holds one plain statement and then the next block, so the tree has two children at
  // every level except the innermost, which is empty.
  for (int32_t level = 0; level < 200; ++level)
    text += "prestige = 1 effect = { ";
  text += std::string(200, '}');
  std::string spaced;
  for (const char c : text)
    spaced += c == '}' ? std::string("} ") : std::string(1, c);
  auto effect = ReadBlock<CEffect>(spaced);
  int32_t depth = 0;
  // Follows the last child as long as a block has exactly two children. The empty innermost block
  // ends the walk, so the count equals the number of levels written.
  for (const CEffect* level = effect.get(); level->GetChildren().GetSize() == 2; level = level->GetChildren().GetTailData())
    ++depth;
  EXPECT_EQ(depth, 200);
  // Nothing is checked afterwards: the test passes if freeing 200 nested levels, each with a
  // sibling, ends without a crash.
  effect.reset();
}
} // namespace
