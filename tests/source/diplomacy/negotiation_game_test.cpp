// Trades between countries of the sample world: what their items are worth, when an offer may be sent, how it is
// saved, and what an accepted one hands over; and between the players of a network game, where the host's computer
// countries answer by their script's score.
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/relation.h"
#include "economy/goodspool.h"
#include "net/session.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "support/scriptio.h"
#include "support/staticstrategies.h"
#include "support/wars.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
using NegotiationGameTest = HeadlessTest;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// The amount is in whole units. The last flag tells who gives the item: true for the country
// making the offer, false for the one that receives it.
std::unique_ptr<CNegotiationItem> Goods(int32_t category, int32_t amount, bool actor)
{
  return std::make_unique<CGoodsNegotiationItem>(CFixedPoint(amount), category, CGoodsPool::GetGoodsName(category),
                                                 actor);
}

const CSubUnitDefinition& Infantry() { return *GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade")); }

// Serial is the length of one run and parallel the number of runs side by side, so 2 and 3 stand
// for 2 * 3 = 6 units.
std::unique_ptr<CNegotiationItem> Licence(bool actor, int32_t serial, int32_t parallel)
{
  auto licence = std::make_unique<CLicenseNegotiationItem>(actor, &Infantry(), CString("infantry"));
  licence->SetSerial(serial);
  licence->SetParallel(parallel);
  return licence;
}

// The country's first division standing on the map.
CUnit* FirstDivision(const char* letters)
{
  // Pooled divisions and those without sub-units are passed over, as they would not stand on the
  // map or would have nothing to be valued by. The result is null when none is left, which callers
  // have to check.
  for (CUnit* unit : Find(letters).GetCountry()->GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->IsPooled() && !unit->GetSubUnits().empty())
      return unit;
  return nullptr;
}

// What the action writes, and the action that reads it back.
std::string Written(const CNegotiationAction& action, bool binary)
{
  // The same binary flag has to be given to Read, or the bytes are taken for the other format.
  MemoryWriter writer(binary);
  action.WriteMembers(writer.Writer());
  return writer.Bytes();
}

std::unique_ptr<CNegotiationAction> Read(const std::string& bytes, bool binary)
{
  auto action = std::make_unique<CNegotiationAction>();
  MakeReader(bytes, binary)->ReadObject(*action);
  return action;
}

// Nothing stands between the two but the offer: no war, no withheld recognition, influence to spare.
void OpenTradeBetween(const char* actor, const char* recipient)
{
  // Ends the wars of the whole world, not just those between these two.
  EndEveryWar();
  CDiplomacy& diplomacy = CCurrentGameState::GetInstance()->GetDiplomacy();
  // Both directions are looked up, because either country may be the one withholding recognition
  // from the other.
  for (const auto& [from, to] : {std::pair{actor, recipient}, std::pair{recipient, actor}})
    if (CRelation* withheld = Find(from).GetCountry()->GetRelation(Find(to)).GetRecognition())
      diplomacy.EndRelation(withheld);
  for (const char* letters : {actor, recipient})
    Find(letters).GetCountry()->SetDiploInfluence(CFixedPoint(20));
}
} // namespace

TEST_F(NegotiationGameTest, ItemsAreWorthTheirAmountByKindAndAUnitThatIsGoneNothing)
{
  Start();
  // Taken from the loaded definition, so the expected worth of the licence follows the game's data
  // and is no fixed number.
  const int64_t cost = CFixedPoint64::FromFixedPoint(Infantry().GetUnitMoneyCost()).GetRaw();
  struct SCase
  {
    const char* name;
    // A function rather than a finished item, so that each use builds a fresh one.
    std::function<std::unique_ptr<CNegotiationItem>()> make;
    int64_t worth; // raw, 15 fraction bits
  };
  // The worth is amount times a price for the kind: 100 supplies at 1.5 make 150, 100 fuel at 4
  // make 400, and uranium counts for nothing. A licence counts each unit at five times its money
  // cost, here for 2 * 3 = 6 units.
  const SCase cases[] = {
      {"100 supplies", [] { return Goods(GOODS_SUPPLIES, 100, true); }, int64_t{150} << 15},
      {"100 fuel", [] { return Goods(GOODS_FUEL, 100, true); }, int64_t{400} << 15},
      {"100 money", [] { return Goods(GOODS_MONEY, 100, false); }, int64_t{100} << 15},
      {"100 crude oil", [] { return Goods(GOODS_CRUDE_OIL, 100, true); }, int64_t{500} << 15},
      {"100 metal", [] { return Goods(GOODS_METAL, 100, true); }, int64_t{500} << 15},
      {"100 energy", [] { return Goods(GOODS_ENERGY, 100, true); }, int64_t{1000} << 15},
      {"100 rare materials", [] { return Goods(GOODS_RARE_MATERIALS, 100, true); }, int64_t{300} << 15},
      {"100 uranium", [] { return Goods(GOODS_URANIUM, 100, true); }, 0},
      {"a licence of 2 runs of 3", [] { return Licence(true, 3, 2); }, cost * 5 * 6},
      {"a province", [] { return std::make_unique<CProvinceNegotiationItem>(CString("Eastgate"), 6, true); },
       int64_t{100} << 15},
      {"a unit that is gone", []
       {
         // An item can only be made from a living unit, so the lost one is read from saved text
         // whose id belongs to no unit in the game.
         auto unit = std::make_unique<CUnitNegotiationItem>();
         MakeReader("unit = { id = 987654 type = 41 }\nname = \"gone\"\n")->ReadObject(*unit);
         return unit;
       },
       0},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.make()->GetWorth().GetRaw(), c.worth) << c.name;
  // A unit's worth comes from its sub-units' types; a copy of an item whose unit is gone names none.
  CUnit* division = FirstDivision("LKL");
  ASSERT_NE(division, nullptr);
  // Only the sign is checked, since the sum depends on which sub-units the division happens to
  // have.
  EXPECT_GT(CUnitNegotiationItem(division, division->GetName(), true).GetWorth().GetRaw(), 0);
  // Index 10 is the last row, the unit that is gone. A row put in before it shifts the index, and
  // the cast would then be applied to another kind of item.
  EXPECT_TRUE(static_cast<const CUnitNegotiationItem&>(*cases[10].make()->Clone()).GetUnitId().IsNull());
}

TEST_F(NegotiationGameTest, AnOfferMayBeSentOnceItHoldsAnItemAndNeverBetweenCountriesAtWar)
{
  // Past the first hour, when the diplomats of the start arrive.
  ASSERT_TRUE(Start().AdvanceHours(1));
  OpenTradeBetween("LKL", "WMA");
  struct SCase
  {
    const char* name;
    const char* recipient;
    bool item;
    std::function<void()> before;
    // What IsAllowed returns: 3 lets the offer go out, the lower levels hold it back.
    int32_t level;
  };
  // The order matters, because nothing undoes what a row's before has done. The diplomat sent in
  // the fourth row is still marked as on its way when the war starts, and the war brings the level
  // down from 1 to 0.
  const SCase cases[] = {
      {"nothing offered or asked", "WMA", false, nullptr, 2},
      {"one item", "WMA", true, nullptr, 3},
      {"to itself", "LKL", true, nullptr, 1},
      {"while a diplomat is on its way", "WMA", true,
       [] { Find("LKL").GetCountry()->SetDiplomatEnroute(Find("WMA").GetIndex(), CCurrentGameState::GetInstance()->GetCurrentDate()); },
       1},
      {"at war", "WMA", true, [] { StartWar(Find("LKL"), Find("WMA")); }, 0},
      {"to no country", "---", true, nullptr, 0},
  };
  for (const SCase& c : cases)
  {
    if (c.before)
      c.before();
    CNegotiationAction offer(Find("LKL"), Find(c.recipient));
    // Without an item the level stops at 2, so the other rows add one to show that their own
    // condition decides.
    if (c.item)
      offer.AddItem(Goods(GOODS_MONEY, 10, true));
    CString reason;
    EXPECT_EQ(offer.IsAllowed(&reason), c.level) << c.name << ": " << reason.GetCharPtr();
  }
}

TEST_F(NegotiationGameTest, AnOfferSavesEachSidesItemsGroupedByKindAndReadsBackToTheSameBytes)
{
  Start();
  CUnit* division = FirstDivision("LKL");
  ASSERT_NE(division, nullptr);
  CNegotiationAction offer(Find("LKL"), Find("WMA"));
  // The fuel is added after the unit on purpose: written in the order of adding, it would land
  // behind the units, and the checks below would notice.
  offer.AddItem(Goods(GOODS_MONEY, 100, true));
  offer.AddItem(std::make_unique<CUnitNegotiationItem>(division, division->GetName(), true));
  offer.AddItem(Goods(GOODS_FUEL, 5, true));
  // The one item given by the recipient, so each side has something to save.
  offer.AddItem(Licence(false, 2, 3));

  const std::string text = Written(offer, false);
  const size_t goods = text.find("actor_goods");
  const size_t units = text.find("actor_units");
  ASSERT_NE(goods, std::string::npos);
  ASSERT_NE(units, std::string::npos);
  EXPECT_LT(goods, units) << "goods before units, whatever the order they were added in";
  // A list with nothing in it is left out of the save altogether: LKL gives no licence and WMA no
  // goods.
  EXPECT_EQ(text.find("actor_license"), std::string::npos);
  EXPECT_EQ(text.find("recipient_goods"), std::string::npos);
  EXPECT_NE(text.find("recipient_license"), std::string::npos);
  // The first place the fuel's name occurs lies before the units, though the fuel was added after
  // the division.
  EXPECT_LT(text.find("\"" + std::string(CGoodsPool::GetGoodsName(GOODS_FUEL).GetCharPtr()) + "\""), units)
      << "both goods in the goods list";

  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string bytes = Written(offer, binary);
    const std::unique_ptr<CNegotiationAction> read = Read(bytes, binary);
    EXPECT_EQ(read->GetActorItems().size(), 3u);
    EXPECT_EQ(read->GetRecipientItems().size(), 1u);
    // Writing the read offer again and comparing bytes covers every saved member, also those
    // without a check of their own here.
    EXPECT_EQ(Written(*read, binary), bytes);
  }
  // The copy owns items of its own: it outlives the offer.
  std::unique_ptr<CDiplomaticAction> copy;
  {
    // The original dies at the end of this block, so a copy that still pointed at its items would
    // fail when written below.
    auto original = Read(text, false);
    copy = original->Clone();
  }
  EXPECT_EQ(Written(static_cast<const CNegotiationAction&>(*copy), false), text);
  // The list an item is read from decides who gives it.
  const std::unique_ptr<CNegotiationAction> moved =
      Read("recipient_goods = {\n{\nactor = yes\namount = 3.000\ncategory = 1\nname = \"fuel\"\n}\n}\n", false);
  ASSERT_EQ(moved->GetRecipientItems().size(), 1u);
  // The entry itself says actor = yes, yet it stands in the recipient's list, and the list wins.
  EXPECT_FALSE(moved->GetRecipientItems().front()->IsActor());
  EXPECT_TRUE(moved->GetActorItems().empty());
}

TEST_F(NegotiationGameTest, AnAcceptedOfferHandsEveryItemOverAndAProposalOrARefusalNothing)
{
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.AdvanceHours(1));
  // Keeps the computer countries from acting on their own while the exact amounts are being
  // checked.
  game.GetGameState().SetAIStopped(true);
  CCountry& lkl = *Find("LKL").GetCountry();
  CCountry& wma = *Find("WMA").GetCountry();
  for (CCountry* country : {&lkl, &wma})
  {
    // Both sides start with the same amounts, more than either has to give, so the whole of each
    // item can be handed over.
    country->GetPool().Set(GOODS_MONEY, CFixedPoint(500));
    country->GetPool().Set(GOODS_FUEL, CFixedPoint(50));
  }
  CUnit* division = FirstDivision("LKL");
  ASSERT_NE(division, nullptr);
  // Noted before the trade, to show at the end that the division was handed over as it is and not
  // made anew under another id.
  const CID id = division->GetId();
  const size_t orders = lkl.GetConstructions().GetSize();
  // Acceptance comes last because it is the only type that changes anything; the two before it
  // must leave the amounts at 500 and 50 for its sums to hold.
  for (const CDiplomaticAction::EType type :
       {CDiplomaticAction::PROPOSE, CDiplomaticAction::DECLINE, CDiplomaticAction::ACCEPT})
  {
    SCOPED_TRACE(type);
    CNegotiationAction offer(Find("LKL"), Find("WMA"));
    offer.AddItem(Goods(GOODS_MONEY, 100, true));
    offer.AddItem(std::make_unique<CUnitNegotiationItem>(division, division->GetName(), true));
    offer.AddItem(Goods(GOODS_FUEL, 20, false));
    offer.AddItem(Licence(false, 2, 3));
    offer.SetType(type);
    // Run directly instead of through the session, so its effects on pools and units can be read
    // at once.
    offer.Execute();
    // Looked at before the next hour runs, so that the values are those the handover itself left.
    for (const std::unique_ptr<CSubUnit>& subUnit : division->GetSubUnits())
      if (type == CDiplomaticAction::ACCEPT)
        EXPECT_EQ(subUnit->GetOrganisation(), CFixedPoint()) << "a unit handed over starts without organisation";
    ASSERT_TRUE(game.AdvanceHours(1)) << "the construction orders run";
    const bool accepted = type == CDiplomaticAction::ACCEPT;
    // On acceptance 100 money goes from LKL to WMA, 500 to 400 and 500 to 600, while 20 fuel comes
    // back, 50 to 70 and 50 to 30.
    EXPECT_EQ(lkl.GetPool().Get(GOODS_MONEY), CFixedPoint(accepted ? 400 : 500));
    EXPECT_EQ(wma.GetPool().Get(GOODS_MONEY), CFixedPoint(accepted ? 600 : 500));
    EXPECT_EQ(lkl.GetPool().Get(GOODS_FUEL), CFixedPoint(accepted ? 70 : 50));
    EXPECT_EQ(wma.GetPool().Get(GOODS_FUEL), CFixedPoint(accepted ? 30 : 50));
    EXPECT_EQ(division->GetOwner(), Find(accepted ? "WMA" : "LKL"));
    EXPECT_EQ(wma.GetUnits().Contains(division), accepted);
    EXPECT_EQ(lkl.GetUnits().Contains(division), !accepted);
    // One order is made for each parallel run: a serial of 2 and a parallel of 3 give three orders
    // of two units, not six orders.
    EXPECT_EQ(lkl.GetConstructions().GetSize() - orders, accepted ? 3u : 0u)
        << "WMA's licence: three runs of two for LKL";
  }
  EXPECT_EQ(division->GetId(), id);
}

// The client plays LKL. Day 1 its player offers EGT a division and 100 money for 20 fuel, and asks DUN for a
// division against 10 money. The host's computer countries answer by their script's score, which weighs what each
// is offered against what it gives: EGT takes the trade, DUN turns its down, and both games hand over alike.
TEST_F(TwoMachineTest, AComputerCountryAnswersAnOfferByItsScriptsScoreAndTheTradeRunsAlikeOnBoth)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    // Host is copied into the script, which outlives the call that made it.
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      MakeEveryStrategyStatic(game.GetGameState().GetCountries());
      // Both pointers are kept across the days: chosen on day 1, they let the later days ask who
      // owns the same two divisions, even once one has changed hands.
      CUnit* ours = nullptr;
      CUnit* theirs = nullptr;
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        if (day == 1)
        {
          // Done on both machines, since these changes are made straight to the world and are not
          // carried by a command.
          OpenTradeBetween("LKL", "EGT");
          OpenTradeBetween("LKL", "DUN");
          ours = FirstDivision("LKL");
          theirs = FirstDivision("DUN");
          if (ours == nullptr || theirs == nullptr)
            return report.Fail("no divisions to trade");
          CNegotiationAction sale(Find("LKL"), Find("EGT"));
          sale.AddItem(std::make_unique<CUnitNegotiationItem>(ours, ours->GetName(), true));
          sale.AddItem(Goods(GOODS_MONEY, 100, true));
          sale.AddItem(Goods(GOODS_FUEL, 20, false));
          // Both items are marked as the recipient's: DUN would give a division and 20 fuel and
          // get nothing in return, which is why its score comes out at 0.
          CNegotiationAction purchase(Find("LKL"), Find("DUN"));
          purchase.AddItem(std::make_unique<CUnitNegotiationItem>(theirs, theirs->GetName(), false));
          purchase.AddItem(Goods(GOODS_FUEL, 20, false));
          // Both machines weigh the offers with the same script; the client's player alone sends them.
          report.notes["score of the sale"] = std::to_string(sale.GetAIAcceptance());
          report.notes["score of the purchase"] = std::to_string(purchase.GetAIAcceptance());
          for (CNegotiationAction* offer : {&sale, &purchase})
          {
            // The host builds and scores the offers too, but leaves the posting to the client, or
            // each offer would be made twice.
            if (host)
              continue;
            CString reason;
            if (offer->IsAllowed(&reason) != 3)
              report.Fail(std::string("an offer is not allowed: ") + reason.GetCharPtr());
            game.GetSession().PostCommand(offer->CreateCommand());
          }
        }
        const std::string suffix = " on day " + std::to_string(day);
        // Skipped when day 1 found no divisions, a failure the report already holds.
        if (ours != nullptr && theirs != nullptr)
        {
          report.notes["LKL's division owned by" + suffix] = ours->GetOwner().GetTag();
          report.notes["DUN's division owned by" + suffix] = theirs->GetOwner().GetTag();
        }
        for (const char* letters : {"LKL", "EGT", "DUN"})
          for (const int32_t goods : {GOODS_MONEY, GOODS_FUEL})
            report.notes[std::string(letters) + " goods " + std::to_string(goods) + suffix] =
                CString(Find(letters).GetCountry()->GetPool().Get(goods), 3).GetCharPtr();
        // Counts proposals still waiting for an answer. An accepted and a refused offer both leave
        // this list, so 0 at the end means each was answered, not that each was taken.
        report.notes["open" + suffix] = std::to_string(game.GetGameState().GetDiplomacy().GetOpenProposals().size());
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // Beyond the recorded days, the notes themselves have to agree: scores, owners, goods and open
  // proposals.
  for (const auto& [name, value] : run.host.notes)
    EXPECT_EQ(Note(run.client, name), value) << name;
  const std::string last = " on day " + std::to_string(DAYS);
  EXPECT_EQ(Note(run.host, "open" + last), "0") << "both answered";
  EXPECT_EQ(Note(run.host, "score of the sale"), "100");
  EXPECT_EQ(Note(run.host, "score of the purchase"), "0");
  // The note is taken in the same callback that posts the offer, before any answer can have moved
  // the division.
  EXPECT_EQ(Note(run.host, "LKL's division owned by on day 1"), "LKL");
  EXPECT_EQ(Note(run.host, "LKL's division owned by" + last), "EGT") << "EGT took the trade";
  EXPECT_EQ(Note(run.host, "DUN's division owned by" + last), "DUN") << "DUN turned it down";
}

// A division waiting in LKL's deployment pool, handed to WMA, waits in WMA's pool: it leaves LKL's deployments and
// none of the two countries' unit lists holds it.
TEST_F(NegotiationGameTest, AUnitWaitingInThePoolMovesIntoTheOtherSidesPool)
{
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.AdvanceHours(1));
  game.GetGameState().SetAIStopped(true);
  CUnit* division = FirstDivision("LKL");
  ASSERT_NE(division, nullptr);
  // A posted command does not act at once; the hour played next carries it out, and the check
  // after it makes sure the division is really in the pool.
  game.GetSession().PostCommand(std::make_unique<CMoveToPoolCommand>(division, true, Find("LKL")));
  ASSERT_TRUE(game.AdvanceHours(1));
  // A pool is searched through the country's deployments: those that are not for units are skipped
  // by the cast, and the rest are compared by the unit they hold.
  const auto pooledBy = [division](const char* letters)
  {
    for (const std::unique_ptr<CDeployment>& deployment : Find(letters).GetCountry()->GetDeployments())
      if (const auto* pooled = dynamic_cast<const CUnitDeployment*>(deployment.get()); pooled != nullptr &&
                                                                                        pooled->GetUnit() == division)
        return true;
    return false;
  };
  ASSERT_TRUE(pooledBy("LKL"));
  // Read before the handover, because taking over a pooled unit must leave WMA's manpower as it
  // is.
  const CFixedPoint manpower = Find("WMA").GetCountry()->GetManpower();

  CNegotiationAction offer(Find("LKL"), Find("WMA"));
  offer.AddItem(std::make_unique<CUnitNegotiationItem>(division, division->GetName(), true));
  offer.SetType(CDiplomaticAction::ACCEPT);
  offer.Execute();
  EXPECT_FALSE(pooledBy("LKL"));
  EXPECT_TRUE(pooledBy("WMA"));
  EXPECT_EQ(division->GetOwner(), Find("WMA"));
  EXPECT_TRUE(division->IsPooled());
  // A pooled unit belongs to a country without being in its unit list, so the owner and the list
  // have to be checked apart.
  EXPECT_FALSE(Find("WMA").GetCountry()->GetUnits().Contains(division));
  EXPECT_FALSE(Find("LKL").GetCountry()->GetUnits().Contains(division));
  EXPECT_EQ(Find("WMA").GetCountry()->GetManpower(), manpower) << "charged when it is placed, not now";
}

// The player asked to trade sees what the other side gives (its own items) and what it asks for, each line left out
// when its side gives nothing; goods and licences with their amounts.
TEST_F(NegotiationGameTest, TheRequestShowsWhatTheActorOffersAndWhatItDemands)
{
  Start();
  CUnit* division = FirstDivision("LKL");
  ASSERT_NE(division, nullptr);
  const std::string money = CGoodsPool::GetGoodsName(GOODS_MONEY).GetCharPtr();
  const std::string fuel = CGoodsPool::GetGoodsName(GOODS_FUEL).GetCharPtr();
  const std::string unit = division->GetName().GetCharPtr();
  // The headings are fetched from the loaded texts, as are the goods' names, so the expected
  // strings do not hang on their wording.
  const std::string offer = GetText(TEXT_TAG, "OFFER").ToString(GetDisplayGrammar()).GetCharPtr();
  const std::string demand = GetText(TEXT_TAG, "DEMAND").ToString(GetDisplayGrammar()).GetCharPtr();
  struct SCase
  {
    const char* name;
    bool offers;
    bool demands;
    std::string shown;
  };
  // Each name stands between two colour marks, \xA7Y before it and \xA7W after. Goods show their
  // amount with one decimal, as in 100.0, a licence its total of 2 * 3 = 6 without any, and a unit
  // its name alone. A comma parts the items of one side.
  const SCase cases[] = {
      {"both", true, true,
       "\n" + offer + ": \xA7Y" + money + "\xA7W 100.0, \xA7Y" + unit + "\xA7W\n" + demand + ": \xA7Y" + fuel +
           "\xA7W 20.0, \xA7Yinfantry\xA7W 6"},
      {"a gift", true, false, "\n" + offer + ": \xA7Y" + money + "\xA7W 100.0, \xA7Y" + unit + "\xA7W"},
      {"a demand", false, true, "\n" + demand + ": \xA7Y" + fuel + "\xA7W 20.0, \xA7Yinfantry\xA7W 6"},
      {"nothing", false, false, ""},
  };
  for (const SCase& c : cases)
  {
    CNegotiationAction proposal(Find("LKL"), Find("WMA"));
    if (c.offers)
    {
      proposal.AddItem(Goods(GOODS_MONEY, 100, true));
      proposal.AddItem(std::make_unique<CUnitNegotiationItem>(division, division->GetName(), true));
    }
    if (c.demands)
    {
      proposal.AddItem(Goods(GOODS_FUEL, 20, false));
      proposal.AddItem(Licence(false, 2, 3));
    }
    EXPECT_EQ(CAskNegotiations::DescribeItems(proposal).GetCharPtr(), c.shown) << c.name;
    // No idler is needed here, as the dialog is only asked for its description and never answered.
    const CAskNegotiations request(nullptr, proposal);
    // The description is the general text with the items' lines put after it, so a proposal with
    // no items shows the general text alone.
    EXPECT_EQ(request.GetDescription().GetCharPtr(),
              GetText(TEXT_TAG, "NEGOTIATION_ACTION_DESC").ToString(GetDisplayGrammar()).GetString() + c.shown)
        << c.name;
  }
}
