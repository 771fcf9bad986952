/*
 * Turns economy choices into commands and applies them to a country: budget shares, stock targets,
 * finance switches and the amount of one good. Floating-point input becomes fixed-point raw
 * integers in the constructors, so Execute works only with those. Each Execute first checks that
 * the country exists and that the sender speaks for it. Share lists have their own writer and
 * reader, which must agree on the raw form.
 */
#include "commands/economycommands.h"

#include "core/log.h"
#include "country/country.h"
#include "economy/countrygdp.h"
#include "economy/economyviewobserver.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "script/membervisitor.h"
#include "script/scripttoken.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// floor((x + 0.0005) x 1000) in single precision, within the range of thousandths.
CFixedPoint Thousandths(float value)
{
  // The added half thousandth makes floor round to the nearest one: 1.25 gives floor(1250.5) =
  // 1250, and -0.5 gives floor(-499.5) = -500.
  const float scaled = std::floor((value + 0.0005f) * 1000.0f);
  // Written as a negated comparison so that NaN, which fails every comparison, ends here too
  // instead of reaching the integer cast.
  if (!(scaled > static_cast<float>(INT32_MIN)))
    return CFixedPoint::FromRaw(INT32_MIN);
  if (!(scaled < static_cast<float>(INT32_MAX)))
    return CFixedPoint::FromRaw(INT32_MAX);
  return CFixedPoint::FromRaw(static_cast<int32_t>(scaled));
}

// A share of the scripts: 0 unless above 0, else trunc(x x 32768 + 0.5).
CFixedPoint64 ScriptShare(float value)
{
  // NaN also fails this test and becomes 0.
  if (!(value > 0.0f))
    return CFixedPoint64();
  // A raw value of 32768 stands for 1, so 0.25 becomes trunc(8192.5) = 8192. The limit below keeps
  // the cast within 64 bits.
  const double raw = std::trunc(static_cast<double>(value) * 32768.0 + 0.5);
  return CFixedPoint64::FromRaw(raw < 9.0e18 ? static_cast<int64_t>(raw) : INT64_MAX);
}

// The thousandths as a decimal text without trailing zeros or a bare point: 1.000 is "1", 12.340 "12.34".
std::string DecimalText(CFixedPoint value)
{
  const int64_t raw = value.GetRaw();
  // Negated in 64 bits, where even the lowest 32-bit value has a positive counterpart. The sign is
  // added apart from the digits because whole division loses it: -50 gives "-", "0" and "050",
  // hence "-0.05".
  const uint64_t magnitude = raw < 0 ? static_cast<uint64_t>(-raw) : static_cast<uint64_t>(raw);
  std::string text = (raw < 0 ? "-" : "") + std::to_string(magnitude / 1000);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%03u", static_cast<unsigned>(magnitude % 1000));
  std::string decimals(fraction);
  while (!decimals.empty() && decimals.back() == '0')
    decimals.pop_back();
  return decimals.empty() ? text : text + "." + decimals;
}

bool IsSentForExistingCountry(const CCommand& command, const CCountryTag& country)
{
  return country.GetCountry() != nullptr && IsSentForCountry(command, country);
}
} // namespace

void WriteField(ScriptWriter& writer, int32_t key, const std::vector<CFixedPoint64>& values)
{
  // An empty list leaves no key at all, not an empty block.
  if (values.empty())
    return;
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const CFixedPoint64 value : values)
    if (writer.IsBinary())
      writer.WriteElement(value);
    else
    {
      writer.WriteIndent();
      // The text form holds the raw integer, one to a line, because ReadShareList feeds it
      // straight to FromRaw: a share of 0.25 is written as 8192.
      writer.WriteToken(ScriptToken::FromInt64(value.GetRaw()));
      writer.WriteToken(ScriptToken(TOKEN_NEWLINE, "\n"));
    }
  writer.EndBlock();
}

void ReadShareList(ScriptReader& reader, std::vector<CFixedPoint64>& values)
{
  ReadListElements(reader, [&values](ScriptReader& in, int32_t)
  {
    int64_t raw = 0;
    // An element that is not a 64-bit integer is reported and adds nothing to the list.
    if (in.GetKeyToken().ToInt64Checked(raw))
      values.push_back(CFixedPoint64::FromRaw(raw));
    else
      in.ReportMalformed();
  });
}

// --- Budget shares ---

CChangeInvestmentCommand::CChangeInvestmentCommand(const CCountryTag& country, const std::vector<CFixedPoint64>& shares)
    : m_Country(country), m_Shares(shares)
{
  for (CFixedPoint64& share : m_Shares)
    if (share.GetRaw() < 0)
      share = CFixedPoint64();
}

CChangeInvestmentCommand::CChangeInvestmentCommand(const CCountryTag& country, float investment, float production,
                                                   float infrastructure, float reinforcement, float upgrade,
                                                   float research, float expenses)
    : m_Country(country), m_Shares(CDistributionSetting::KIND_COUNT)
{
  // Each share is stored at its slider kind's index, the position by which Execute reads it.
  m_Shares[CDistributionSetting::INVESTMENT] = ScriptShare(investment);
  m_Shares[CDistributionSetting::PRODUCTION] = ScriptShare(production);
  m_Shares[CDistributionSetting::INFRASTRUCTURE] = ScriptShare(infrastructure);
  m_Shares[CDistributionSetting::REINFORCEMENT] = ScriptShare(reinforcement);
  m_Shares[CDistributionSetting::UPGRADE] = ScriptShare(upgrade);
  m_Shares[CDistributionSetting::RESEARCH] = ScriptShare(research);
  m_Shares[CDistributionSetting::EXPENSES] = ScriptShare(expenses);
}

bool CChangeInvestmentCommand::IsValid() const { return IsSentForExistingCountry(*this, m_Country); }

void CChangeInvestmentCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = m_Country.GetCountry();
  // A short list leaves the remaining sliders unset, and entries past the last kind are ignored.
  for (size_t index = 0; index < m_Shares.size() && index < CDistributionSetting::KIND_COUNT; ++index)
    country->GetSlider(static_cast<CDistributionSetting::EKind>(index)).SetPercentage(m_Shares[index]);
  // The view shows what the game holds: it changes nothing.
  if (IsLocalPlayersCountry(m_Country))
  {
    // The views are told only after the whole loop, so they see the new shares together.
    if (CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler())
      idler->UpdateSliderView(*country);
    if (CEconomyViewObserver* view = CEconomyViewObserver::Get())
      view->OnSlidersChanged(*country);
  }
}

// --- Stockpile settings ---

CChangeStockCommand::CChangeStockCommand(const CCountryTag& country, float supplies, float fuel)
    : m_Country(country), m_Fuel(Thousandths(fuel)), m_Supplies(Thousandths(supplies))
{
}

bool CChangeStockCommand::IsValid() const { return IsSentForExistingCountry(*this, m_Country); }

void CChangeStockCommand::Execute()
{
  if (!IsValid())
    return;
  // Tested first so that the decimal texts are not built while the category is off.
  if (IsLogCategoryEnabled(LOG_SUPPLY_FUEL))
    KLOG(LOG_SUPPLY_FUEL) << "CChangeStockCommand for " << m_Country.GetTag() << " fuel: " << DecimalText(m_Fuel)
                          << " supplies: " << DecimalText(m_Supplies) << std::endl;
  CCountry* country = m_Country.GetCountry();
  country->SetStockTarget(GOODS_SUPPLIES, m_Supplies);
  country->SetStockTarget(GOODS_FUEL, m_Fuel);
}

// --- Finance switches ---

bool CChangeFinanceCommand::IsValid() const { return IsSentForExistingCountry(*this, m_Country); }

void CChangeFinanceCommand::Execute()
{
  if (!IsValid())
    return;
  CCountryGDP& gdp = m_Country.GetCountry()->GetGDP();
  // The command carries all three switches, so a sender that changes one must also fill in the
  // present state of the others.
  gdp.SetNuclearPurchaseOn(m_Nukes);
  gdp.SetSatellitePurchaseOn(m_Satellites);
  gdp.SetExtraIncomeOn(m_ExtraIncome);
}

// --- One goods category ---

bool CChangeResourceCommand::IsValid() const
{
  // The category is checked here because Execute hands it to the pool as it is; GOODS_COUNT itself
  // is already out of range.
  return m_Category >= 0 && m_Category < GOODS_COUNT && IsSentForExistingCountry(*this, m_Country);
}

void CChangeResourceCommand::Execute()
{
  if (!IsValid())
    return;
  m_Country.GetCountry()->GetPool().Set(m_Category, m_Value);
}
