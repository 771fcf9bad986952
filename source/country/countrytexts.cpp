// The texts the screens show about a country (national unity, surrender, exile) and the text variables every
// message about the country starts with.
#include "country/country.h"

#include "core/numberformat.h"
#include "ingame/ingameidler.h"
#include "modifier/modifierdefinition.h"
#include "politics/minister.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstdint>
#include <string>

namespace
{
// Builds the texts and text variables that screens and messages show about a country. Each text
// starts from a localisation key, has its numbers filled in as arguments and is rendered in the
// display grammar. GetExileText takes its occupied share from GetOccupation. GetTextVariables
// empties the country's variable list, enters tag and titles and lets GetMinisterTextVariables
// append the government positions, so the two share one member list and the order of the calls
// matters.
const char* const YELLOW = "\xA7Y";
const char* const GREEN_PLUS = "\xA7G+";
// A hex escape runs on over every hex digit after it. G, R, W and Y end it, but a colour letter
// from A to F would need a string literal of its own.
const char* const RED = "\xA7R";
const char* const WHITE = "\xA7W";

// Twelve months of a monthly effect, as a factor.
constexpr int64_t MONTHS_PER_YEAR_FACTOR = 12000;

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Thousandths with three decimals; 64 bits, as a year of a large monthly effect leaves the 32-bit range.
CString ThousandthsText(int64_t value)
{
  // The negation is done unsigned because the lowest 64-bit value has no positive counterpart.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string fraction = std::to_string(magnitude % 1000);
  // Leading zeros keep the decimals in place: 12005 gives a remainder of 5, padded to "005", and
  // so "12.005". The sign is written separately, as -500 has a whole part of 0 that could not
  // carry it.
  fraction.insert(0, 3 - fraction.size(), '0');
  return CString((value < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction);
}

// The country's government's ruler title, male form; stand-in until governments build their own titles.
CString GetRulerTitle(const CGovernment& government)
{
  return GetText(TEXT_TAG, government.GetKey() + "_ruler").ToString(GetDisplayGrammar());
}
} // namespace

CString CCountry::GetNationalUnityTooltip() const
{
  CString text = Localised("NATIONAL_UNITY_IRO") + ": " + YELLOW + CString(m_NationalUnity, 3) + "% " + WHITE + "\n";
  text += Localised("NATIONAL_UNITY_CURRENT_CHANGE") + " " + FormatColoured(GetDailyNationalUnityChange(), 2, true) +
          "\n\n";

  static constexpr struct
  {
    CStrategicWarfare::EImpact impact;
    const char* key;
  } IMPACTS[] = {
      {CStrategicWarfare::CONVOY, "STW_CONV"},
      {CStrategicWarfare::ALLIES, "STW_ALLIES"},
      {CStrategicWarfare::BOMBING, "STW_BOMB"},
  };
  CString annual;
  for (const auto& [impact, key] : IMPACTS)
  {
    const CFixedPoint monthly = m_StrategicWarfare.GetImpact(impact);
    if (monthly == CFixedPoint())
      continue;
    // ThousandthsText writes a minus but no plus, so the green prefix brings the plus along. A
    // monthly -0.250 is raw -250, times 12000 / 1000 is -3000, shown as "-3.000%".
    annual += Localised(key) + (monthly > CFixedPoint() ? GREEN_PLUS : RED) +
              ThousandthsText(int64_t{monthly.GetRaw()} * MONTHS_PER_YEAR_FACTOR / 1000) + "%\n";
  }
  annual += m_GlobalModifier.GetValueBreakdownText(MODIFIER_NATIONAL_UNITY,
                                                   CFixedPoint::FromRaw(static_cast<int32_t>(MONTHS_PER_YEAR_FACTOR)));
  // The heading appears only when some yearly line follows; a text of one or two characters counts
  // as empty.
  if (annual.GetLength() > 2)
    text += Localised("STRANNUAL_CHANGE") + "\n" + annual;
  return text;
}

CString CCountry::GetSurrenderTitle() const
{
  LocalisedText title = GetText(TEXT_TAG, CString("SURRENDER_TITLE"));
  // The level is a share in thousandths: raw 500 becomes 0.5 and is shown as 50.00.
  const float percent = static_cast<float>(GetSurrenderLevel().GetRaw()) / 1000.0f * 100.0f;
  title.SetArgument(CString("VAL"), CString(percent, 2));
  return title.ToString(GetDisplayGrammar());
}

CString CCountry::GetExileText() const
{
  const bool ours = IsLocalPlayersCountry(m_Tag);
  if (m_GovernmentInExile)
    return ours ? Localised("WE_ARE_GOV_EXILE") : CString(m_Tag.GetTag()) + " " + Localised("IS_IN_EXILE");
  LocalisedText details = GetText(TEXT_TAG, CString(ours ? "SURRENDER_DETAILS" : "SURRENDER_DETAILS_THEY"));
  // The share becomes a percentage that is still in thousandths: raw 250 gives 25000, shown as
  // 25.0. National unity below is passed on unscaled.
  const int64_t percent = int64_t{GetOccupation().GetRaw()} * 100000 / 1000;
  details.SetArgument(CString("OCCUPATION"), CString(CFixedPoint::FromRaw(static_cast<int32_t>(percent)), 1));
  details.SetArgument(CString("UNITY"), CString(m_NationalUnity, 1));
  return details.ToString(GetDisplayGrammar());
}

CFixedPoint CCountry::GetOccupation() const
{
  const int64_t owned = m_OwnedPoints.GetRaw();
  // Without owned points there is nothing to divide by: a country that controls no province counts
  // as wholly occupied, any other as not occupied.
  if (owned <= 0)
    return m_ControlledProvinces.IsEmpty() ? CFixedPoint::One() : CFixedPoint();
  // With 40.000 points owned and 30.000 controlled this is 1000 - 750 = 250, a quarter occupied.
  // Controlling more than is owned would go below 0, hence the limits on the result.
  const int64_t occupied = 1000 - 1000 * int64_t{m_ControlledPoints.GetRaw()} / owned;
  return CFixedPoint::FromRaw(static_cast<int32_t>(occupied < 0 ? 0 : occupied > 1000 ? 1000 : occupied));
}

bool CCountry::GotoFirstCountryCapital(CMessage* message)
{
  const CCountry* first = message != nullptr && message->GetFirstCountry().IsValid()
                              ? message->GetFirstCountry().GetCountry()
                              : nullptr;
  CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler();
  if (first != nullptr && idler != nullptr && first->GetCapitalLocation() != nullptr)
    idler->CenterOnProvince(first->GetCapitalLocation());
  // The answer is true even when there was no country, idler or capital to centre on.
  return true;
}

TextVariableList& CCountry::GetTextVariables()
{
  // The returned reference is to this member list, so the next call overwrites what an earlier
  // caller still holds.
  m_TextVariables.clear();
  const CString title = GetRulerTitle(GetGovernment());
  m_TextVariables.push_back({CString("COUNTRY"), CString(m_Tag.GetTag())});
  m_TextVariables.push_back({CString("MONARCHTITLE"), title});
  m_TextVariables.push_back({CString("TITLE"), title});
  return GetMinisterTextVariables();
}

// Appends without clearing: called on its own a second time, it would enter the positions twice.
TextVariableList& CCountry::GetMinisterTextVariables()
{
  const auto& positions = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList();
  // The first entry of the position list is left out.
  for (size_t index = 1; index < positions.size(); ++index)
  {
    const CString& key = positions[index]->GetKey();
    const bool named = key == "head_of_state" || key == "head_of_government";
    LocalisedText entry = GetText(TEXT_TAG, CString("MINISTER_MESSAGE_ENTRY"));
    entry.SetArgument(CString("TITLE"), GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()));
    // Only the two heads are looked up, by the position's own index and not by its place in the
    // list; the other entries get an empty name.
    entry.SetArgument(CString("NAME"), named ? GetMinister(positions[index]->GetIndex()).GetName() : CString());
    m_TextVariables.push_back({key, entry.ToString(GetDisplayGrammar())});
  }
  return m_TextVariables;
}
