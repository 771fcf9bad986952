/*
 * Fills one list row for a convoy of the player's country and answers for its tooltip and its
 * click. The row keeps the convoy's id instead of a pointer, so Update, GetToolTip and Select each
 * look the convoy up again through the player's country. Once the lookup fails, the first and last
 * do nothing and the tooltip is empty. The search for a blocking country is a free function, which
 * the tooltip calls when the convoy's route is blocked.
 */
#include "screens/production/convoyentry.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "province/province.h"
#include "screens/country/convoyfigures.h"
#include "screens/country/productionview.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// A null controller and an invalid player tag both end in null, so callers have one pointer to
// test.
CCountry* PlayerCountry(const CInGameScreen* controller)
{
  const CCountryTag tag = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}

// Gives an empty name when there is no game state or no province under the id; the row's route
// then lacks that end but keeps its " - ".
CString PortName(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* port = state != nullptr ? state->GetProvince(id) : nullptr;
  return port != nullptr ? port->GetName() : CString();
}

// Asks for the blockade flag and a non-empty blockader list together, because FindConvoyBlocker
// reads the head of that list without a test of its own.
const CProvince* BlockadedPort(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* port = state != nullptr ? state->GetProvince(id) : nullptr;
  return port != nullptr && port->IsBlockaded() && !port->GetBlockaders().IsEmpty() ? port : nullptr;
}
} // namespace

CCountryTag FindConvoyBlocker(const CConvoy& convoy)
{
  // The order decides who is named: with both ports blockaded it is the start port's first
  // blockader, and the path is searched only when neither port gives an answer.
  for (const int32_t end : {convoy.GetStartProvince(), convoy.GetEndProvince()})
    if (const CProvince* port = BlockadedPort(end))
      return port->GetBlockaders().GetHeadData();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return CCountryTag();
  // The convoy's own ships and armies on its path block nothing: naming its own country would mislead.
  for (const int32_t id : convoy.GetPath())
    if (const CProvince* province = state->GetProvince(id))
      for (const CUnit* unit : province->GetUnits())
        if (unit != nullptr && unit->GetOwner() != convoy.GetOwner() && unit->CanEnter(province))
          return unit->GetOwner();
  return CCountryTag();
}

// The route name is taken once here and Update leaves it alone, so GetConvoyName still answers
// after the convoy has ended.
CConvoyEntry::CConvoyEntry(CInGameScreen* controller, CProductionView* view, const CConvoy& convoy)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_View(view), m_ConvoyId(convoy.GetId()), m_ConvoyName(convoy.GetRouteName())
{
  // Goes through the id lookup like later refreshes, so the convoy must already be in the player's
  // country's list for the row to get its texts here.
  Update();
  m_Bindings.Attach(GetWindow(), "select", m_SelectGlue);
}

// The observer bound to "select" is a member of this row, so it has to be detached before the
// members are destroyed.
CConvoyEntry::~CConvoyEntry() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

void CConvoyEntry::Select()
{
  if (const CConvoy* convoy = FindConvoy(); convoy != nullptr && m_View != nullptr)
    m_View->OpenConvoyDetails(*convoy);
}

// The country's list owns the convoy. Use the pointer at once and look it up again next time,
// since the convoy may end in between.
CConvoy* CConvoyEntry::FindConvoy() const
{
  CCountry* country = PlayerCountry(m_Controller);
  if (country != nullptr)
    for (const auto& convoy : country->GetConvoyList())
      if (convoy != nullptr && convoy->GetId() == m_ConvoyId)
        return convoy.get();
  return nullptr;
}

void CConvoyEntry::Update()
{
  const CConvoy* convoy = FindConvoy();
  CFixedWindow* window = GetWindow();
  if (convoy == nullptr || window == nullptr)
    return;
  const bool active = IsConvoyActive(*convoy);
  // The byte \xA7 with a letter after it is a colour code inside the text. One choice here colours
  // all four texts, so they cannot disagree about whether the convoy is active.
  const CString colour = active ? "\xA7" "I" : "\xA7" "R";
  SetElementText(window, "convoy_name",
                 colour + PortName(convoy->GetStartProvince()) + " - " + PortName(convoy->GetEndProvince()));
  // Present transports come first, wanted ones second: 3 transports where 5 are wanted read "3/5"
  // after the colour code.
  SetElementText(window, "num_convoys",
                 colour + CString(std::to_string(convoy->GetTransports())) + "/" + CString(std::to_string(convoy->GetDesiredTransports())));
  SetElementText(window, "supply_number",
                 colour + FormatFixedPoint(convoy->GetDaily().Get(GOODS_SUPPLIES), 0) + "\xA7" "W");
  SetElementText(window, "fuel_number", colour + FormatFixedPoint(convoy->GetDaily().Get(GOODS_FUEL), 0) + "\xA7" "W");
  // Kept with the texts' colour: a convoy that becomes active while its row stands shows it at once.
  if (CButton* select = window->GetButton("select"))
    select->SetSpriteType(active ? "GFX_escort_select" : "GFX_escort_select_red");
}

// Builds the title from top to bottom: a line for each goods moved, then a blockade or a "no ship"
// line if one applies, and the efficiency last.
SToolTipText CConvoyEntry::GetToolTip() const
{
  SToolTipText tip;
  const CConvoy* convoy = FindConvoy();
  if (convoy == nullptr)
    return tip;
  CString text;
  // Goods with no positive amount get no line, so text stays empty when the convoy moved nothing.
  // The "no ship" test further down relies on that.
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    if (const CFixedPoint amount = convoy->GetDaily().Get(goods); amount > CFixedPoint())
    {
      LocalisedText line = GetText(TEXT_TAG, "CONV_SHIP_IRO");
      line.SetArgument("NAME", CGoodsPool::GetGoodsName(goods));
      line.SetArgument("VALUE", FormatFixedPoint(amount, 1));
      text += line.ToString(GetDisplayGrammar());
    }
  // The blockade goes below any goods lines and takes precedence over the "no ship" text: a
  // blocked convoy that moved nothing shows only the blockade and the efficiency.
  if (convoy->IsRouteBlocked())
  {
    const CCountryTag blocker = FindConvoyBlocker(*convoy);
    LocalisedText line = GetText(TEXT_TAG, "CONVOY_BLOCKED");
    // The route can count as blocked without a blocker being found; the line is then still shown,
    // with ENEMY left empty.
    line.SetArgument("ENEMY", CString(blocker.IsValid() ? blocker.GetTag() : ""));
    text += CString("\n") + line.ToString(GetDisplayGrammar()) + "\n";
  }
  else if (text.IsEmpty())
    text = Localised("NO_CONVOY_SHIP") + "\n";
  LocalisedText efficiency = GetText(TEXT_TAG, "CONV_EFF_IRO");
  // The efficiency is held as a fraction and shown as a percentage: 0.75 becomes 75.
  efficiency.SetArgument("EFF", FormatFixedPoint(convoy->GetEfficiency() * 100, 1));
  tip.title = text + efficiency.ToString(GetDisplayGrammar());
  return tip;
}
