/*
 * Runs one row of the ideology list: the party's name and colour, set along a curve beside the
 * chart, with buttons to support or outlaw the party. The constructor works out the row's
 * horizontal place from marker elements in the view's main window and shifts the row's parts
 * there. Refresh then derives the button states and the title from the country's current data.
 * Clicks change nothing directly: support posts a command to the session, and outlawing or
 * recalling opens a confirmation dialog.
 */
#include "screens/politics/ideologyentry.h"

#include "commands/politicscommands.h"

#include "config/defines.h"
#include "country/country.h"
#include "country/diplomatictexts.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "politics/ideology.h"
#include "politics/politicstexts.h"
#include "screens/elements.h"
#include "screens/politics/politicsdialogs.h"
#include "screens/politics/politicsview.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Starts a colour code when a letter follows. Kept apart from the letter because "B" and "C" are
// hex digits and would be read as part of the escape.
const CString SECTION("\xA7");

// The cosines of whole degrees, kept as single-precision values.
const std::array<float, 360>& CosineTable()
{
  // Filled once, on the first call. The index is the degree, so a caller must bring its angle into
  // 0 to 359 first.
  static const std::array<float, 360> table = [] {
    std::array<float, 360> values{};
    for (size_t degree = 0; degree < values.size(); ++degree)
      values[degree] = static_cast<float>(std::cos(static_cast<double>(degree) * 3.14159265358979323846 / 180.0));
    return values;
  }();
  return table;
}

// The x of a layout element of the window that marks an offset; 0 without it.
int32_t ElementX(const CFixedWindow* window, const char* name)
{
  if (window == nullptr)
    return 0;
  // An icon of that name wins over a text box, so the layout may use either as its marker.
  if (const CIcon* icon = window->GetIcon(name))
    return PackedX(icon->GetPosition());
  if (const CInstantTextBox* box = window->GetInstantTextBox(name))
    return PackedX(box->GetPosition());
  return 0;
}

void MoveToX(CGuiObject* element, int32_t x)
{
  // Only x changes; y is unpacked from the old position and packed again. A null element fails
  // both casts and is skipped.
  if (auto* icon = dynamic_cast<CIcon*>(element))
    icon->SetPosition(PackPosition(x, PackedY(icon->GetPosition())));
  else if (auto* box = dynamic_cast<CTextBox*>(element))
    box->SetPosition(PackPosition(x, PackedY(box->GetPosition())));
}

CString TwoDecimals(CFixedPoint value)
{
  // The thousandths rounded half away from zero to hundredths.
  const int64_t raw = value.GetRaw();
  // The sign is taken off before rounding because integer division cuts towards zero. Raw 1235
  // gives 124 and "1.24", raw -1235 gives "-1.24".
  const int64_t hundredths = raw >= 0 ? (raw + 5) / 10 : -((-raw + 5) / 10);
  const int64_t whole = std::llabs(hundredths) / 100;
  char text[48];
  // The minus is written by hand, since a value such as -0.05 has a whole part of 0 that can't
  // carry it. Raw -4 rounds to 0 and prints "0.00" without a sign.
  std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", static_cast<long long>(whole),
                static_cast<long long>(std::llabs(hundredths) % 100));
  return CString(text);
}
} // namespace

CIdeologyEntry::CIdeologyEntry(CPoliticsView& view, CInGameIdler* controller, const CCountryTag& country,
                               const CIdeology& ideology, int32_t index)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Country(country),
      m_Controller(controller), m_Ideology(ideology), m_View(view), m_Index(index)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const CFixedWindow* main = view.GetMainWindow();
  // The offsets come from the main window, not from this row; a missing marker counts as 0.
  const int32_t cosOffset = ElementX(main, "political_legend_cos_offset");
  const int32_t xOffset = ElementX(main, "political_legend_x_offset");
  m_Place = CurvePlace(CIdeologyDataBase::GetInstance()->GetIdeologyCount(), index, cosOffset, xOffset);
  const CString name = ideology.GetPartyName(country);
  SetElementText(window, "title", SECTION + (IsOutlawed() ? "R" : "B") + name + SECTION + "W");
  if (CIcon* legend = window->GetIcon("legend_color"))
    legend->SetHighlight(ideology.GetColor());
  m_Bindings.Attach(window, "support_party", m_Support);
  m_Bindings.Attach(window, "outlaw_party", m_Outlaw);
  for (const char* element : {"ideology_circle_bg", "legend_color", "ideology_circle_overlay", "elected_crown"})
    MoveToX(window->GetIcon(element), m_Place);
  // The star and the title keep fixed distances from the row's place: at 100 they stand at 102 and
  // 122.
  MoveToX(window->GetIcon("popular_star"), m_Place + 2);
  MoveToX(window->GetInstantTextBox("title"), m_Place + 22);
  const CCountry* owner = GetCountry();
  // Ideologies are compared by address, so the ruling one must be the very object this row refers
  // to.
  if (owner != nullptr && (&owner->GetRulingIdeology() == &ideology || owner->GetElectionFlag(1)))
    EnableButton(window->GetButton("outlaw_party"), false);
}

CIdeologyEntry::~CIdeologyEntry()
{
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

int32_t CIdeologyEntry::CurvePlace(int32_t count, int32_t index, int32_t cosOffset, int32_t xOffset)
{
  const int32_t half = count / 2;
  // At least 1, as the middle row has distance 0 and spread is a divisor below.
  const int32_t spread = std::max(1, std::abs(half - index));
  // The second remainder brings a negative angle into range: -30 becomes 330.
  const int32_t degree = ((cosOffset / spread) % 360 + 360) % 360;
  // With 7 rows and cosOffset 60, row 0 has spread 3 and degree 20, so 300 - 270 * 0.94 gives 46
  // after the cast. Row 3, the middle, has degree 60 and gives 165.
  const double curve =
      5.0 * cosOffset - 4.5 * cosOffset * static_cast<double>(CosineTable()[static_cast<size_t>(degree)]);
  int32_t x = static_cast<int32_t>(curve);
  // Small shifts by distance from the middle. In the example row 3 goes from 165 to 169, row 2
  // stays at 165, row 1 goes from 66 to 71 and row 0 from 46 to 43; xOffset is then added to each.
  switch (std::abs(index - half))
  {
  case 0: x += 4; break;
  case 1: break;
  case 2: x += 5; break;
  default: x -= 3; break;
  }
  return x + xOffset;
}

// The tag's validity is tested before it is resolved; callers must expect null.
const CCountry* CIdeologyEntry::GetCountry() const { return m_Country.IsValid() ? m_Country.GetCountry() : nullptr; }

bool CIdeologyEntry::IsOutlawed() const
{
  const CCountry* country = GetCountry();
  return country != nullptr && country->GetPopularity().IsOutlawed(m_Ideology.GetIndex());
}

bool CIdeologyEntry::IsInterventionPending() const
{
  const CCountry* country = GetCountry();
  return country != nullptr && country->GetElectionFlag(1) && country->GetGovernment().AllowsElections();
}

// Whole units from thousandths, with the fraction cut off: 12.5 is stored as 12500 and gives 12.
int64_t CIdeologyEntry::SupportLimit() { return GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_LIMIT).GetRaw() / 1000; }

void CIdeologyEntry::Refresh()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetCountry();
  if (window == nullptr || country == nullptr)
    return;
  const bool outlawed = IsOutlawed();
  if (CButton* outlaw = window->GetButton("outlaw_party"))
  {
    // The button is enabled first and disabled again just below for the exceptions, so a row whose
    // exception has ended becomes usable by itself. The frame tells outlawed (1) from permitted
    // (2).
    outlaw->EnableAndSetFrame(outlawed ? 1 : 2);
    outlaw->Show();
    if (&country->GetRulingIdeology() == &m_Ideology || IsInterventionPending())
      outlaw->DisableState();
  }
  ShowElement(window->GetIcon("elected_crown"), false);
  ShowElement(window->GetIcon("popular_star"), false);
  SetElementText(window, "title", SECTION + (outlawed ? "R" : "C") + m_Ideology.GetPartyName(m_Country) + SECTION + "W");
  // The whole limit goes back to thousandths for the comparison. With a limit of 12, a dissent of
  // 12.000 still passes and 12.001 does not.
  const bool overLimit = country->GetDissent().GetRaw() > SupportLimit() * 1000;
  EnableButton(window->GetButton("support_party"), !overLimit && !outlawed);
}

void CIdeologyEntry::OnSupport()
{
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  // Without a session or a resolvable country the click has no effect.
  if (session == nullptr || !m_Country.IsValid() || m_Country.GetCountry() == nullptr)
    return;
  // Every machine changes the popularity and the dissent where the command runs; the chart follows each frame.
  session->PostCommand(std::make_unique<CSupportPartyCommand>(m_Country, &m_Ideology));
}

void CIdeologyEntry::OnOutlaw()
{
  if (m_Controller == nullptr)
    return;
  // The same button serves both ways, so the party's present state picks the dialog. The
  // controller takes ownership of it.
  if (IsOutlawed())
    m_Controller->AddUpdateable(std::make_unique<CRecallConfirmDialog>(m_Controller, m_View, m_Country, m_Ideology));
  else
    m_Controller->AddUpdateable(std::make_unique<COutlawConfirmDialog>(m_Controller, m_View, m_Country, m_Ideology));
  m_View.CloseSelectionWindows();
}

SToolTipText CIdeologyEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CCountry* country = GetCountry();
  if (element == nullptr || country == nullptr)
    return tip;
  const CString name = element->GetName();
  // A pending intervention is tested first and so hides whether the party is outlawed.
  if (name == "outlaw_party")
    tip.title = GetPoliticsText(IsInterventionPending() ? "INTERVENTION_NEXT"
                                : IsOutlawed()          ? "RECALL_PARTY"
                                                        : "OUTLAW_PARTY");
  else if (name == "support_party")
  {
    const int64_t limit = SupportLimit();
    if ((limit > 0 && country->GetDissent().GetRaw() > limit * 1000) || IsOutlawed())
    {
      // Replaces the cost text when dissent is above the limit or the party is outlawed; in both
      // cases it names the limit.
      LocalisedText text = GetText(TEXT_TAG, "SUPPORT_PARTY_DISABLED");
      text.SetArgument("LIMIT", CString(std::to_string(limit).c_str()));
      tip.title = text.ToString(GetDisplayGrammar());
    }
    else
      tip.title = GetPoliticsText("SUPPORT_PARTY") + "\n" + GetPoliticsText("SUPPORT_PARTY_PCT") + SECTION + "G" +
                  TwoDecimals(GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_PCT)) + " %" + SECTION + "W\n" +
                  GetPoliticsText("SUPPORT_PARTY_DISSENT") + SECTION + "R" +
                  TwoDecimals(GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_DISSENT)) + " %" + SECTION + "W";
  }
  else if (name == "title" || name == "legend_color")
  {
    tip.title = m_Ideology.GetPartyNameWithIdeology(m_Country);
    // No popularity factors are kept per party yet.
    tip.text = GetPoliticsText("PO_NO_CHANGE") + "\n--------------" + GetPartyModifierText(*country, m_Ideology);
  }
  return tip;
}
