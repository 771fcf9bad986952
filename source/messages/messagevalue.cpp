/*
 * Builds a player message from its parts and turns it into a line for the message log. The
 * constructor fills a missing province from the countries' acting capitals and stamps the game's
 * date text; the copy constructor carries both over without asking the game again. GetLogText
 * fills a date text that is still empty and keeps it, so it changes the message.
 */
#include "messages/messagevalue.h"

#include "country/country.h"
#include "messages/messagehandler.h"
#include "politics/ideologydata.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
CProvince* ActingCapital(const CCountryTag& tag)
{
  if (tag.GetIndex() == 0)
    return nullptr;
  const CCountry* country = tag.GetCountry();
  return country != nullptr ? country->GetActingCapitalLocation() : nullptr;
}

// The first country decides when it is set, even without a capital.
CProvince* CapitalOf(const CCountryTag& first, const CCountryTag& second)
{
  return first.GetIndex() != 0 ? ActingCapital(first) : ActingCapital(second);
}
} // namespace

// The raw result pointer goes straight into a shared_ptr, so it must have no other owner; two
// messages made from one pointer would both delete it.
CMessage::CMessage(const CMessageType* type, const TextVariableList& variables, const CCountryTag& first,
                   CProvince* province, const CCountryTag& second, const CString& text, const CID& id,
                   CIdeologyData* result)
    : m_Type(type), m_Variables(variables), m_FirstCountry(first), m_SecondCountry(second), m_Province(province),
      m_Text(text), m_Id(id), m_Result(result)
{
  if (m_Province == nullptr)
    m_Province = CapitalOf(first, second);
  // Without a game there is no date; the log text takes one when it is first shown.
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    m_DateText = state->GetCurrentDate().ToLongText();
}

// A defaulted copy would carry m_Answer over as well, so a member added to the class must be added
// to this list too.
CMessage::CMessage(const CMessage& other)
    : m_DateText(other.m_DateText), m_Type(other.m_Type), m_Variables(other.m_Variables),
      m_FirstCountry(other.m_FirstCountry), m_SecondCountry(other.m_SecondCountry), m_Province(other.m_Province),
      m_Text(other.m_Text), m_Id(other.m_Id), m_Result(other.m_Result)
{
}

int32_t CMessage::GetProvinceId() const { return m_Province != nullptr ? m_Province->GetId() : 0; }

CProvince* CMessage::FindShownProvince() const
{
  // A message made before its country had a capital looks again here; what it finds is returned
  // but not stored.
  return m_Province != nullptr ? m_Province : CapitalOf(m_FirstCountry, m_SecondCountry);
}

const CString* CMessage::FindTextVariable(const char* key) const
{
  for (const STextVariable& variable : m_Variables)
    if (variable.key == key)
      return &variable.value;
  return nullptr;
}

CString CMessage::GetLogText(bool refreshDate)
{
  const CString name = m_Type != nullptr ? m_Type->GetName() : CMessageHandler::GetNullMessageType().GetName();
  LocalisedText text = ::GetText(TEXT_TAG, name + "_LOG");
  CString suffix;
  for (const STextVariable& variable : m_Variables)
  {
    // The value is looked up as a text key for the argument, while the event suffix uses the raw
    // value.
    text.SetArgument(variable.key, ::GetText(TEXT_TAG, variable.value));
    if (variable.key == "EVENTID")
      suffix = " (" + variable.value + ")";
  }
  if (m_DateText.IsEmpty() || refreshDate)
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
      m_DateText = state->GetCurrentDate().ToLongText();
  return m_DateText + " " + text.ToString(GetDisplayGrammar()) + suffix;
}
