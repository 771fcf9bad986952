/*
 * Shows what a theatre's headquarters still wants built and, in the variant with a button, orders
 * it. Update looks the headquarters up by id, refills m_Needs, writes the texts and then calls the
 * virtual OnNeedsShown, through which the button row greys "build" or puts a placeholder in the
 * empty text. A click passes those same counts to CTheatreNeedsOrders, whose commands go out
 * through the session. The tooltip works backwards from the displayed text, turning its key codes
 * into type names.
 */
#include "screens/country/aineedentry.h"

#include "core/log.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "map/theatre.h"
#include "net/command.h"
#include "net/session.h"
#include "screens/country/theatreneeds.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <chrono>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Being a function-local static, the holder is built at its first use, so it exists whenever
// SetSeedSource or NextSeed reaches it.
CAINeedEntry::SeedSource& SeedSourceHolder()
{
  static CAINeedEntry::SeedSource source;
  return source;
}

int32_t NextSeed()
{
  if (const CAINeedEntry::SeedSource& source = SeedSourceHolder())
    return source();
  // The tick count is narrowed to 32 bits, so a seed may be negative.
  return static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

CCountry* PlayerCountry(const CInGameScreen* controller)
{
  const CCountryTag tag = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}
} // namespace

// --- The row without a button ---

CAIDivNeedEntry::CAIDivNeedEntry(CInGameScreen* controller, const CTheatre& theatre)
    : CAIDivNeedEntry(controller, theatre, TEMPLATE)
{
  // The first Update belongs here and not in the shared constructor: a virtual call made there
  // would reach this class's OnNeedsShown even for a CAINeedEntry.
  Update();
}

CAIDivNeedEntry::CAIDivNeedEntry(CInGameScreen* controller, const CTheatre& theatre, const char* windowTemplate)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowTemplate),
      m_Controller(controller), m_Needs(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0)
{
  if (const CUnit* unit = theatre.GetUnit())
  {
    m_HeadquartersId = unit->GetId();
    m_HeadquartersName = unit->GetName();
  }
}

CAIDivNeedEntry::~CAIDivNeedEntry() = default;

CUnit* CAIDivNeedEntry::FindHeadquarters() const
{
  return m_HeadquartersId.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_HeadquartersId));
}

void CAIDivNeedEntry::Update()
{
  const CUnit* unit = FindHeadquarters();
  const CCountry* country = PlayerCountry(m_Controller);
  CFixedWindow* window = GetWindow();
  if (unit == nullptr || country == nullptr)
    return;
  m_HeadquartersName = unit->GetName();
  // The literal is split after \xA7 because C is a hex digit and would otherwise be read as part
  // of the escape.
  SetElementText(window, "name", CString("\xA7" "C") + m_HeadquartersName + "\xA7" "W");
  if (!ComputeRemainingNeeds(*country, *unit, m_Needs))
    return;
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  CString text;
  // The index in m_Needs is the sub-unit type's index in the database. A count of 3 for a key
  // some_key adds "3 £some_key ", the form DescribeNeeds reads back.
  for (size_t index = 0; index < m_Needs.size(); ++index)
    if (m_Needs[index] > 0)
      if (const CSubUnitDefinition* type = database.GetSubUnitByIndex(static_cast<int32_t>(index)))
        text = text + CString(std::to_string(m_Needs[index])) + " \xA3" + type->GetKey() + " ";
  const bool any = !text.IsEmpty();
  // Set before OnNeedsShown, whose override may replace an empty text with its placeholder; the
  // other way round the placeholder would be wiped.
  SetElementText(window, "needs", text);
  OnNeedsShown(any);
}

void CAIDivNeedEntry::OnNeedsShown(bool) {}

SToolTipText CAIDivNeedEntry::GetToolTip() const
{
  SToolTipText tip;
  tip.title = Localised("THEATRE_NEED_BUILD");
  return tip;
}

SToolTipText CAIDivNeedEntry::GetNeedsToolTip() const
{
  SToolTipText tip;
  const CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return tip;
  if (const CInstantTextBox* box = window->GetInstantTextBox("needs"))
    tip.title = DescribeNeeds(box->GetText());
  else if (const CTextBox* plain = window->GetTextBox("needs"))
    tip.title = DescribeNeeds(plain->GetText());
  return tip;
}

CString DescribeNeeds(const CString& text)
{
  const std::string source = text.GetCharPtr();
  const auto isKeyCharacter = [](char c)
  { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  std::string described;
  for (size_t at = 0; at < source.size(); ++at)
  {
    if (source[at] == ',')
    {
      described += '\n';
      continue;
    }
    if (source[at] != '\xA3')
    {
      described += source[at];
      continue;
    }
    size_t end = at + 1;
    while (end < source.size() && isKeyCharacter(source[end]))
      ++end;
    const std::string key = source.substr(at + 1, end - at - 1);
    const CSubUnitDefinition* type = key.empty() ? nullptr : GetSubUnitDataBase()->GetSubUnit(CString(key.c_str()));
    if (type == nullptr)
    {
      // Just the sign is copied here; the key's letters follow as ordinary characters on the next
      // turns of the loop.
      described += source[at];
      continue;
    }
    described += type->GetName().GetCharPtr();
    // Stops on the key's last character, as the loop's own step moves past it. In "2 £ab " the
    // sign is at 2 and end is 5, so at becomes 4 and the loop resumes at the space.
    at = end - 1;
  }
  return CString(described.c_str());
}

// --- The row with "build" ---

CAINeedEntry::CAINeedEntry(CInGameScreen* controller, const CTheatre& theatre)
    : CAIDivNeedEntry(controller, theatre, TEMPLATE)
{
  m_Bindings.Attach(GetWindow(), "build", m_Build);
  Update();
}

// Detached in the body, while m_Build and the row's window still exist.
CAINeedEntry::~CAINeedEntry() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

void CAINeedEntry::SetSeedSource(SeedSource source) { SeedSourceHolder() = std::move(source); }

void CAINeedEntry::OnNeedsShown(bool any)
{
  CFixedWindow* window = GetWindow();
  if (!any)
    SetElementText(window, "needs", Localised("NO_NEEDS_FOR_BUILDS"));
  EnableButton(window != nullptr ? window->GetButton("build") : nullptr, any);
}

void CAINeedEntry::BuildForNeeds()
{
  const CUnit* unit = FindHeadquarters();
  CCountry* country = PlayerCountry(m_Controller);
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  if (unit == nullptr || country == nullptr || session == nullptr)
    return;
  CTheatreNeedsOrders orders(*country, *unit, country->GetManpower(),
                             [session](std::unique_ptr<CCommand> command) { session->PostCommand(std::move(command)); });
  // The needs are those the last Update left in m_Needs. NextSeed is passed as a function, so a
  // seed is drawn when one is asked for.
  orders.BuildForNeeds(m_Needs, NextSeed);
}
