/*
 * Asks the player to confirm a ship as the fleet's pride and posts the command on agreement. The
 * constructor has BuildEffects compose the consequences once, keeps the text and shows it inside
 * the description. From then on the dialog refers to the ship only by id and stored name; IsValid
 * and OnAgree look the id up afresh, so they do not depend on a pointer kept from the opening.
 */
#include "screens/combat/confirmmakepride.h"

#include "commands/disbandcommands.h"
#include "config/defines.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/subunit.h"

#include <memory>

namespace
{
CString Localised(const char* key, const char* argument, const CString& value)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString(argument), value);
  return text.ToString(GetDisplayGrammar());
}
} // namespace

CString CConfirmMakePride::BuildEffects(const CSubUnit& ship)
{
  LocalisedText experience = GetText(TEXT_TAG, CString("MAKE_PRIDE_EXP_EFFECT"));
  experience.SetArgument(CString("NAME"), ship.GetName());
  experience.SetArgument(CString("EXP"), FormatFixedPoint(GetDefine(DEFINE_MILITARY_PRIDE_BONUS_EXP), 0));
  CString effects = experience.ToString(GetDisplayGrammar());
  effects += Localised("MAKE_PRIDE_SUNK_EFFECT", "NAME", ship.GetName());
  const CCountry* owner = ship.GetOwnerTag().GetCountry();
  // Null both when the ship has no owner country and when that country has no pride yet; the lines
  // on the old pride and on dissent are then left out.
  const CSubUnit* pride = owner != nullptr ? owner->GetPrideShip() : nullptr;
  if (pride != nullptr)
  {
    effects += Localised("MAKE_PRIDE_PREVIOUS_EFFECT", "OLD_NAME", pride->GetName());
    // The dissent the command will charge.
    const CFixedPoint dissent = GetPrideDissentCost(pride, &ship);
    // A cost of zero adds no line.
    if (dissent > CFixedPoint())
      effects += Localised("MAKE_PRIDE_DISSENT_EFFECT", "DISSENT", FormatFixedPoint(dissent, 2));
  }
  return effects;
}

CConfirmMakePride::CConfirmMakePride(CInGameIdler* controller, const CSubUnit& ship)
    : CTorDialog(controller, TEMPLATE), m_Ship(ship.GetId()), m_ShipName(ship.GetName()), m_Effects(BuildEffects(ship))
{
  SetTitle(GetText(TEXT_TAG, CString("CONFIRM_MAKE_PRIDE_TITLE")).ToString(GetDisplayGrammar()));
  SetDescription(Localised("CONFIRM_MAKE_PRIDE_DESC", "EFFECTS", m_Effects));
  Show();
  BringToFront();
}

bool CConfirmMakePride::IsValid() const { return dynamic_cast<const CSubUnit*>(IdRegistry::Find(m_Ship)) != nullptr; }

void CConfirmMakePride::OnAgree()
{
  // Fetched before the base class handles the answer, so that the refresh afterwards needs nothing
  // from the dialog.
  CInGameIdler* controller = GetIdler();
  if (CSession* session = controller != nullptr ? controller->GetSession() : nullptr)
    session->PostCommand(std::make_unique<CMakePrideCommand>(dynamic_cast<const CSubUnit*>(IdRegistry::Find(m_Ship))));
  CTorDialog::OnAgree();
  if (controller != nullptr)
    controller->RefreshCurrentCountryView(true);
}
