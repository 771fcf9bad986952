/*
 * Opens dialogs and popups filled with test data, chosen by the word typed after the console
 * command. The word is first looked up in a table of diplomatic actions. A match builds that
 * action between two fixed countries and hands it to the diplomacy view. A word outside the table
 * is compared with a chain of names that send a test message for the player's country, ask to
 * confirm a resignation or write a line to the console.
 */
#include "screens/console/dialogdebug.h"

#include "country/country.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/sharetechnologyaction.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "screens/console/console.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/ingamescreen.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "text/localisedtext.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
// Both countries must exist in the running game; DialogDebug checks this before it builds an
// action.
constexpr const char* ACTOR = "PAL";
constexpr const char* RECIPIENT = "ISR";

// Two rows may share a keyword: "5" and "defaultdialog" both give "nap".
struct SActionDialog
{
  // Matched as whole text, so "1" does not pick the row of "10".
  const char* argument;
  const char* keyword;
};
// No argument opens the first.
constexpr SActionDialog ACTION_DIALOGS[] = {
    {"4", "peace_action"},          {"1", "declarewar"},
    {"2", "allianceaction"},        {"3", "embargo_action"},
    {"5", "nap"},                   {"6", "guaranteeaction"},
    {"7", "milaccess"},             {"8", "offermilaccess"},
    {"9", "faction_action"},        {"10", "callaction"},
    {"11", "influence_leaders"},    {"12", "debtaction_action"},
    {"13", "recognition"},          {"14", "limited_defensive_war"},
    {"licencedialog", "licence_technology"}, {"expeditiondialog", "send_expedition"},
    {"negotiationsdialog", "negotiations"},  {"sharetechnologydialog", "share_technology"},
    {"defaultdialog", "nap"},
};

// Resolves the key at once, so the variable lists carry finished text instead of keys.
CString Text(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The action the argument names, made by the actor's country for the recipient as the Part's table gives it.
std::unique_ptr<CDiplomaticAction> MakeAction(const SActionDialog& dialog, const CCountry& actor,
                                              const CCountryTag& recipient)
{
  // The std::string makes the comparison below look at the characters; two plain char pointers
  // would be compared by address.
  const std::string argument = dialog.argument;
  // A share offered without being asked for: the standard dialog, on the second technology.
  const bool value = argument != "sharetechnologydialog";
  std::unique_ptr<CDiplomaticAction> action =
      CreateDiplomaticAction(actor, FindKeyword(dialog.keyword), recipient, value);
  // The cast gives null for other kinds of action and for a null action, so both pass through
  // unchanged and the caller has to test the result.
  if (auto* share = dynamic_cast<CShareTechnologyAction*>(action.get()))
    share->SetTechnology(CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(1));
  return action;
}

// The popup of the message type with the test texts, from the player's country at its capital.
void SendTestMessage(CInGameScreen& screen, const char* typeName, int32_t layout, TextVariableList variables)
{
  // The layout is set on the message type, not on the single message, so it has to be in place
  // before the message is handled. A negative layout leaves the type as it is.
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType* type = handler.FindMessageType(CString(typeName));
  // The null type of an unknown name is shared by every unknown name and keeps its layout.
  if (layout >= 0 && type != &CMessageHandler::GetNullMessageType())
    type->SetLayout(layout);
  const CCountryTag player = screen.GetPlayerTag();
  const CCountry* country = player.GetCountry();
  // A player tag without a country gives a null province, and the message is still sent.
  CProvince* capital = country != nullptr ? CCurrentGameState::GetInstance()->GetProvince(country->GetCapitalId()) : nullptr;
  handler.HandleMessage(CMessage(type, variables, player, capital, NULL_COUNTRY_TAG));
}

// The eight variables shared by the default popup and the naval one. Each caller gets its own list
// and appends to it. OTHER is the player's own tag, so no second country is needed.
TextVariableList CombatVariables(const CCountryTag& player)
{
  const CString many("Manymanymanymany");
  return {
      {CString("RESULT"), Text("RESULT_WON")},
      {CString("OTHER"), CString(player.GetTag())},
      {CString("OTHERRESULT"), Text("COMBAT_FLEE")},
      {CString("SHIPS"), many},
      {CString("THEIRSHIP"), many},
      {CString("WINNER"), Text("COMBAT_WINNERTYPE_OUR")},
      {CString("MESSENGER"), Text("MESSAGE_HEAD_MARS")},
      {CString("NAME"), CString("Batalha das bananas")},
  };
}
} // namespace

void DialogDebug(CConsole& console, const std::vector<CString>& tokens)
{
  // The command acts only when an in-game screen owns the console; with another owner it returns
  // silently.
  auto* screen = dynamic_cast<CInGameScreen*>(&console.GetOwner());
  if (screen == nullptr)
    return;
  // Further words are ignored. The typed word is kept apart from the default so that the line for
  // an unknown argument can quote it.
  const std::string given = tokens.size() >= 2 ? tokens[1].GetStdString() : std::string();
  const std::string argument = given.empty() ? "4" : given;
  for (const SActionDialog& dialog : ACTION_DIALOGS)
  {
    if (argument != dialog.argument)
      continue;
    const CCountryTag actorTag = CCountryTag::Find(ACTOR);
    const CCountryTag recipient = CCountryTag::Find(RECIPIENT);
    // Validity is tested first, so GetCountry is not called on an invalid actor tag.
    const CCountry* actor = actorTag.IsValid() ? actorTag.GetCountry() : nullptr;
    auto* view = dynamic_cast<CDiplomacyView*>(screen->GetCountryView(0));
    // Everything is checked before a view is opened, so a refusal leaves the screen as it was.
    if (actor == nullptr || !recipient.IsValid() || recipient.GetCountry() == nullptr || view == nullptr)
    {
      console.AddLine(CString("The test dialogs need the countries ") + ACTOR + " and " + RECIPIENT + ".");
      return;
    }
    // The dialogs belong to the diplomacy screen, which shows behind them.
    if (!screen->IsCountryViewOpen(0))
      screen->ShowCountryView(0);
    // The action lives only for this if statement and is destroyed once the call returns, so the
    // dialog must not hold on to the reference. A null action opens no dialog, though the view is
    // already showing.
    if (const std::unique_ptr<CDiplomaticAction> action = MakeAction(dialog, *actor, recipient))
      view->OpenRequestDialog(*action);
    return;
  }
  // Reached only when no table row matched, since a matching row returns above.
  const CCountryTag player = screen->GetPlayerTag();
  if (argument == "tradediplomacydialog")
    console.AddLine("This one shouldn't be used apparently..");
  else if (argument == "electionresultpopup")
    SendTestMessage(*screen, "ELECTIONRESULTS", CMessageType::LAYOUT_ELECTION_RESULT,
                    {{CString("PREVIOUS_PARTY"), CString("Your mom")},
                     {CString("WINNING_PARTY"), CString("Your aunt")},
                     {CString("ELECTION_YEAR"), CString("hoje")}});
  else if (argument == "defaultpopup")
  {
    TextVariableList variables = CombatVariables(player);
    variables.push_back({CString("EVENT"), CString("adgadgadgadgadgadgadgaaadgadgadadgadgdagad faefaefeafaefeafaef "
                                                   "feafaefaefeafeafaefaeeagdag")});
    variables.push_back({CString("EVENTDESC"), CString("adgdaglkadegadjgdjgiojgiosdjfg iosjgiosjdg igjisdjgio "
                                                       "sjgigj iosijsfeafae feafeafeafe aefaefaefeafaefioj")});
    variables.push_back({CString("OPTION"), CString("opakeofpkadepofkadkfgpoad pokad pofkaf kpadkfpoad pokf pok "
                                                    "faofk poadokf adpo fkadpofkapof koakfdpo akf")});
    variables.push_back({CString("EVENTID"), CString("1337.571C5")});
    // The -1 keeps the layout the type already has.
    SendTestMessage(*screen, "MAJOREVENTHAPPENOTHEROPTION", -1, std::move(variables));
  }
  else if (argument == "combatstartpopup")
    return;
  else if (argument == "navalcombatendpopup")
  {
    TextVariableList variables = CombatVariables(player);
    CString log;
    // Each pass adds one more entry under the same name, numbered 0 to 29, and one line to the
    // log. With the eight shared variables and LOG the list ends at 39 entries.
    for (int32_t line = 0; line < 30; ++line)
    {
      variables.push_back({CString("COMBATHISTORY"), CString("CombatHistoryLine") + CString(line)});
      log += CString("Sline ") + CString(line) + "\n";
    }
    // Added after the loop because the entry takes the whole gathered text.
    variables.push_back({CString("LOG"), log});
    SendTestMessage(*screen, "NAVALBATTLEOVER", CMessageType::LAYOUT_COMBAT_HISTORY, std::move(variables));
  }
  else if (argument == "vcconfirm")
    screen->ConfirmResign();
  else
    console.AddLine(CString(("Unknown argument '" + given + "'.").c_str()));
}
