/*
 * Builds the messages that unit commands raise for a country and passes changed units on to the
 * order-of-battle browser, which is skipped while none exists.
 */
#include "commands/unitmessages.h"

#include "country/country.h"
#include "ingame/oobbrowser.h"
#include "messages/messagehandler.h"

void RaiseUnitMessage(const char* key, CCountry& owner, std::initializer_list<STextVariable> variables,
                      CProvince* province)
{
  // This is a copy, so the variables added below stay with this message and the owner's list is
  // unchanged.
  TextVariableList list = owner.GetTextVariables();
  list.insert(list.end(), variables.begin(), variables.end());
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(key)), list, owner.GetCountryTag(), province,
                                 NULL_COUNTRY_TAG));
}

void QueueBrowserUpdate(const CUnit* unit)
{
  if (COOBBrowser* browser = COOBBrowser::GetCurrent())
    browser->QueueUnitUpdate(unit);
}

void QueueBrowserPlacement(const CUnit* unit)
{
  if (COOBBrowser* browser = COOBBrowser::GetCurrent())
    browser->QueueUnitPlacement(unit);
}
