/*
 * Keeps the people of a province as a row of age bands, ages them, and derives workers, manpower
 * and the fighting-age count from the bands. The template database sets the number and width of
 * the bands and its templates spread a total over them, so it must be loaded before a pyramid is
 * made. Update ages the bands by the controller's growth, sums the total and then recounts the
 * workers, whose number drives the births of the next Update. Band b starts at age b ×
 * granularity, and rates are thousandths worked out in 64 bits.
 */
#include "economy/population.h"

#include "config/defines.h"
#include "core/assert.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/elementlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace
{
// The age limits of the workers, the manpower and the fighting-age people.
constexpr int32_t WORKING_AGE = 20;
// The first age that no longer works; the LAST_ limits below are themselves still inside their
// ranges.
constexpr int32_t RETIRING_AGE = 60;
constexpr int32_t LAST_MANPOWER_BAND_AGE = 40;
constexpr int32_t LAST_DRAFTED_AGE = 45;
constexpr int32_t LAST_FIGHTING_AGE = 44;
constexpr int32_t LAST_COUNTED_AGE = 65;
// The oldest age a template may name.
constexpr int32_t MAX_AGE_LIMIT = 1000;
// A province without a controller grows by this.
constexpr CFixedPoint DEFAULT_GROWTH = CFixedPoint::FromRaw(20);
// The base death rate of the oldest age step, and how each younger step's rate follows from the one above.
constexpr int64_t OLDEST_DEATH_RATE = 600;
// Births: 1.350 x G + 40.000 x G x G + the define POP_BABY.
constexpr int64_t BIRTH_LINEAR = 1350;
constexpr int64_t BIRTH_SQUARE = 40000;

// a x b / 1000 on thousandths, truncated toward zero.
int64_t Times(int64_t a, int64_t b) { return a * b / 1000; }

// Thousandths to the nearest whole number as the fixed-point type rounds: the value as a single-precision
// float, ties to even.
int32_t Rounded(int64_t thousandths)
{
  // 2,500 gives 2 and 3,500 gives 4. A float holds whole numbers exactly only up to 16,777,216, so
  // larger counts can shift a little. The clamp works in double because INT32_MAX has no exact
  // float.
  const float value = static_cast<float>(static_cast<double>(thousandths) / 1000.0);
  return static_cast<int32_t>(std::clamp<double>(std::nearbyint(value), INT32_MIN, INT32_MAX));
}

int32_t Saturated(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The controller of the pyramid's province; null without one.
const CCountry* ControllerOf(int32_t provinceId)
{
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(provinceId);
  return province != nullptr ? province->GetController().GetCountry() : nullptr;
}

// An assertion known by its own text rather than its expression; each site falls silent on its own.
void Check(bool condition, const char* text, int line, bool& ignore)
{
  // Check hands nothing back, so a caller must cope with a failed condition itself. Once the flag
  // is set, its site stays silent.
  if (condition || ignore)
    return;
  bool debugBreak = false;
  ignore = AssertFailed(text, __FILE__, line, &debugBreak, &ignore);
  if (debugBreak)
    AssertDebugBreak();
}
bool s_ManpowerAssertIgnored = false;
bool s_AmountAssertIgnored = false;

const SLuaMember POPULATION_LUA_MEMBERS[] = {
    {"GetTemplate", "(self)", "CPopulationPyramid::GetTemplate"},
    {"GetAgeData", "(self)", "CPopulationPyramid::GetBands"},
    {"GetWorkers", "(self)", "CPopulationPyramid::GetWorkers"},
    {"GetTotalPopulation", "(self)", "CPopulationPyramid::GetTotalPopulation"},
    {"GetEpidemic", "(self)", "CPopulationPyramid::GetEpidemic"},
};

CPopulationTemplateDataBase* s_Templates = nullptr;

// Asked for by every province every day: made once rather than at each call.
const CFlexibleKey& ManpowerKey()
{
  static const CFlexibleKey key("population_manpower");
  return key;
}
} // namespace

// Gives one count per band of the database, whatever number of shares the template has: missing
// shares count as 0 and surplus ones are unused. Both truncations can leave the sum below the
// total.
std::vector<int32_t> CPopulationTemplate::Distribute(int32_t total) const
{
  const CPopulationTemplateDataBase& database = *CPopulationTemplateDataBase::GetInstance();
  std::vector<int32_t> bands;
  const int32_t count = database.GetBandCount();
  bands.reserve(static_cast<size_t>(count));
  for (int32_t band = 0; band < count; ++band)
  {
    const int64_t share = band < static_cast<int32_t>(m_Shares.size()) ? m_Shares[static_cast<size_t>(band)].GetRaw() : 0;
    // The share becomes a fraction of 32768, and the shift by 30 takes out both factors of 32768.
    // A share of 0.250 gives 8192, and 250 of 1,000 people; 0.100 gives 3276, and 99 people rather
    // than 100.
    const int64_t fraction = share * 32768 / 1000;
    bands.push_back(Saturated((int64_t{total} * 32768 * fraction) >> 30));
  }
  return bands;
}

void CPopulationTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_VALUE)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  m_Shares.clear();
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken&)
  {
    CFixedPoint share;
    // A share is a bare number, with neither an equals sign nor a block. An entry that fails is
    // left out rather than kept as 0, so the shares after it move one band younger.
    if (in.GetEqualsToken().IsType(TOKEN_NONE) && !in.HasUnreadBlock() && in.ReadFixedPoint(share))
      m_Shares.push_back(share);
    else if (!in.GetEqualsToken().IsType(TOKEN_NONE) || in.HasUnreadBlock())
      in.ReportMalformed();
  });
}

CPopulationTemplateDataBase* CPopulationTemplateDataBase::GetInstance()
{
  if (s_Templates == nullptr)
    s_Templates = new CPopulationTemplateDataBase();
  return s_Templates;
}

void CPopulationTemplateDataBase::DestroyInstance()
{
  delete s_Templates;
  s_Templates = nullptr;
}

void CPopulationTemplateDataBase::Clear()
{
  m_MaxAge = 0;
  m_Granularity = 0;
  m_Templates.clear();
  m_RefusalLogged = false;
}

void CPopulationTemplateDataBase::Load(ScriptReader& reader)
{
  Clear();
  // Takes index 0, so the file's own templates count from 1.
  m_Templates.push_back(std::make_unique<CNullPopulationTemplate>());
  int32_t statements = 0;
  ReadFileMembers(reader, [this, &statements](ScriptReader& in, const ScriptToken& key)
  {
    // The first two statements are the header by position, in either order. Any other key there is
    // skipped and makes no template; from the third on, each statement is a template, whatever its
    // key.
    if (statements < 2)
    {
      ++statements;
      // Every pyramid holds max age / granularity bands: the two are kept to what a population can be.
      if (key.GetType() == KEYWORD_MAX_AGE)
        in.ReadInt(m_MaxAge, 0, MAX_AGE_LIMIT);
      else if (key.GetType() == KEYWORD_GRANULARITY)
        in.ReadInt(m_Granularity, 0, MAX_AGE_LIMIT);
      else
        in.SkipValue();
      return;
    }
    auto added = std::make_unique<CPopulationTemplate>(GetTemplateCount());
    in.ReadObject(*added);
    m_Templates.push_back(std::move(added));
  });
}

int32_t CPopulationTemplateDataBase::GetBandCount() const
{
  if (m_Granularity <= 0 || m_MaxAge <= 0)
    return 0;
  // Rounded up so that a last, partly filled band is kept: a maximum age of 100 with a width of 30
  // gives 129 / 30 = 4 bands.
  return static_cast<int32_t>((int64_t{m_MaxAge} + m_Granularity - 1) / m_Granularity);
}

const CPopulationTemplate& CPopulationTemplateDataBase::GetTemplate(int32_t index) const
{
  // Outlives the database's own templates, so a wrong index, or a call before the load, still gets
  // a valid reference.
  static const CNullPopulationTemplate nullTemplate;
  if (index < 0 || index >= GetTemplateCount())
    return nullTemplate;
  return *m_Templates[static_cast<size_t>(index)];
}

bool CPopulationTemplateDataBase::CanAge(int32_t stepYears) const
{
  // A step that does not go down, or bands without a width, would never end the age walk or divide by 0.
  if (stepYears < 0 && m_Granularity > 0)
    return true;
  // Logged once per load, since each pyramid asks again whenever it ages.
  if (!m_RefusalLogged)
    KLOG(LOG_ERROR) << "Populations do not age: POP_NSTEPSIZE (" << stepYears << " years) must be below 0 and the "
                    << "granularity (" << m_Granularity << ") above 0" << std::endl;
  m_RefusalLogged = true;
  return false;
}

CPopulationPyramid::CPopulationPyramid(int32_t provinceId, int32_t templateIndex)
    : m_Bands(static_cast<size_t>(CPopulationTemplateDataBase::GetInstance()->GetBandCount()), 0),
      m_Template(templateIndex),
      m_Province(provinceId)
{
}

void CPopulationPyramid::SetBands(const std::vector<int32_t>& bands)
{
  // The bands are taken as given and only the total follows; the workers keep their old number
  // until UpdateWorkers next runs.
  m_Bands = bands;
  int64_t total = 0;
  for (const int32_t band : m_Bands)
    total += band;
  m_Total = Saturated(total);
}

void CPopulationPyramid::Clear()
{
  std::fill(m_Bands.begin(), m_Bands.end(), 0);
  m_Epidemic = CFixedPoint();
  m_Workers = 0;
  // Back to the last total read from a script or save, not to 0 as in Reset.
  m_Total = m_BaseTotal;
}

void CPopulationPyramid::Reset(int32_t templateIndex)
{
  m_Bands.assign(static_cast<size_t>(CPopulationTemplateDataBase::GetInstance()->GetBandCount()), 0);
  m_Epidemic = CFixedPoint();
  m_Total = 0;
  if (templateIndex != -1)
    m_Template = templateIndex;
  UpdateWorkers();
}

void CPopulationPyramid::SetPopulation(int32_t total)
{
  Clear();
  // Clear has just put the base total into m_Total, so that is what is remembered here, not the
  // total before the call.
  m_PreviousTotal = m_Total;
  const std::vector<int32_t> spread = CPopulationTemplateDataBase::GetInstance()->GetTemplate(m_Template).Distribute(total);
  int64_t sum = 0;
  for (size_t band = 0; band < m_Bands.size() && band < spread.size(); ++band)
  {
    m_Bands[band] = std::max(spread[band], 0);
    sum += m_Bands[band];
  }
  m_Total = Saturated(sum);
  UpdateWorkers();
}

// Counts a band whole or not at all, by its starting age. With a width of 5 the workers' range of
// 20 to 59 takes bands 4 to 11. The walk ends at the first band that starts after lastWalkedAge,
// even if lastAge is higher.
int64_t CPopulationPyramid::SumBands(int32_t firstAge, int32_t lastAge, int32_t lastWalkedAge) const
{
  const int32_t granularity = CPopulationTemplateDataBase::GetInstance()->GetGranularity();
  int64_t sum = 0;
  for (size_t band = 0; band < m_Bands.size(); ++band)
  {
    const int64_t age = static_cast<int64_t>(band) * granularity;
    if (age > lastWalkedAge)
      break;
    if (age >= firstAge && age <= lastAge)
      sum += m_Bands[band];
  }
  return sum;
}

void CPopulationPyramid::UpdateWorkers()
{
  const int64_t sum = SumBands(WORKING_AGE, RETIRING_AGE - 1, RETIRING_AGE - 1);
  // One in three people of working age counts as a worker: 90,000 give 30,000.
  m_Workers = sum > 0 ? Saturated(sum / 3) : 0;
}

int32_t CPopulationPyramid::CalcManpower() const
{
  // The people are cut to whole thousands and the result is in thousands: 250,400 become 250,000,
  // a modifier of 0.050 makes 12,500, and 12 is returned. The walk ends after age 40, so a band
  // starting at 45 is not counted. Without a controller the modifier, and so the result, is 0.
  const int64_t thousands = SumBands(WORKING_AGE, LAST_DRAFTED_AGE, LAST_MANPOWER_BAND_AGE) / 1000 * 1000;
  const CCountry* controller = ControllerOf(m_Province);
  const int64_t modifier =
      controller != nullptr ? controller->GetGlobalModifier().GetKeptValue(ManpowerKey()).GetRaw() : 0;
  const int64_t result = Times(thousands, modifier) / 1000;
  return result > 0 ? Saturated(result) : 0;
}

bool CPopulationPyramid::RemoveManpower(int32_t amount)
{
  // Back from thousands to people, the unit of the amount. At 0 no band is touched.
  const int64_t manpower = int64_t{CalcManpower()} * 1000;
  if (manpower == 0)
    return false;
  int64_t left = amount;
  const int64_t percent = left * 100 / manpower;
  Check(left < manpower, "nManpower > nAmont", __LINE__, s_ManpowerAssertIgnored);
  const int32_t granularity = CPopulationTemplateDataBase::GetInstance()->GetGranularity();
  for (size_t band = 0; band < m_Bands.size() && left >= 1; ++band)
  {
    const int64_t age = static_cast<int64_t>(band) * granularity;
    const int64_t people = m_Bands[band];
    if (age < WORKING_AGE || age > LAST_DRAFTED_AGE || people <= 0)
      continue;
    // The extra percent makes up for the truncated division, and the caps keep a band from going
    // below 0 or giving more than is left. For 3,000 out of 12,000 the percent is 25; a first band
    // of 50,000 could give 13,000, so it gives the whole 3,000.
    const int64_t taken = std::min({people, (percent + 1) * people / 100, left});
    m_Bands[band] = Saturated(people - taken);
    left -= taken;
  }
  // A shortfall is only reported: what the bands gave is gone and the result is still true. Total
  // and workers are not recounted here; the next Update does that.
  Check(left == 0, "nAmont == 0", __LINE__, s_AmountAssertIgnored);
  return true;
}

int32_t CPopulationPyramid::GetFightingAgePopulation() const
{
  // The walk's end lies beyond the last fighting age, so 44 alone bounds the count.
  const int64_t sum = SumBands(WORKING_AGE, LAST_FIGHTING_AGE, LAST_COUNTED_AGE);
  return sum > 0 ? Saturated(sum) : 0;
}

void CPopulationPyramid::Update()
{
  m_PreviousTotal = m_Total;
  // Age writes the births to band 0, which must exist.
  if (m_Bands.empty())
    return;
  const CCountry* controller = ControllerOf(m_Province);
  Age(controller != nullptr ? controller->GetGlobalModifier().GetValueFlexible(MODIFIER_POPULATION_GROWTH)
                            : DEFAULT_GROWTH);
  int64_t sum = 0;
  for (const int32_t band : m_Bands)
    sum += band;
  m_Total = Saturated(sum);
  UpdateWorkers();
}

void CPopulationPyramid::Age(CFixedPoint growth)
{
  const CPopulationTemplateDataBase& database = *CPopulationTemplateDataBase::GetInstance();
  const int64_t timeBase = GetDefine(DEFINE_ECONOMY_POP_TIMEBASE).GetRaw();
  const int32_t step = GetDefine(DEFINE_ECONOMY_POP_NSTEPSIZE).GetRaw() / 1000;
  const int64_t baby = GetDefine(DEFINE_ECONOMY_POP_BABY).GetRaw();
  const int32_t maxAge = database.GetMaxAge();
  const int32_t width = database.GetGranularity();
  // Has to come before the loops, which divide by the width and end only if the step is negative.
  // A refusal leaves out births as well.
  if (!database.CanAge(step))
    return;
  const int64_t bandCount = static_cast<int64_t>(m_Bands.size());
  // Steps whose band, or the band below it, lies outside the pyramid are passed over.
  auto inside = [bandCount](int64_t band) { return band >= 0 && band < bandCount; };

  if (maxAge >= 1)
  {
    // From the oldest down, so that people moved up a band are not moved again in the same pass.
    // With a step smaller than the band width, a band is visited several times.
    for (int32_t age = maxAge; age > 0; age += step)
    {
      const int64_t band = age / width;
      if (!inside(band) || !inside(band - 1))
        continue;
      int32_t& below = m_Bands[static_cast<size_t>(band - 1)];
      const int64_t old = int64_t{below} * 1000;
      // One year's share of the band below, scaled by the time base: of 1,000 people in a band 5
      // years wide, 200 would move, and a time base of 0.100 makes that 20, leaving 980.
      const int64_t moved = Times(old * 1000 / (int64_t{width} * 1000), timeBase);
      m_Bands[static_cast<size_t>(band)] = Saturated(int64_t{m_Bands[static_cast<size_t>(band)]} + Rounded(moved));
      below = Rounded(old - moved);
    }
    int64_t rate = OLDEST_DEATH_RATE;
    // The rate falls with every step down: 600, 360, 216, 129. It sits in the loop header so that
    // a step passed over for lack of a band still lowers it.
    for (int32_t age = maxAge; age > 0; age += step, rate = Times(rate, OLDEST_DEATH_RATE))
    {
      const int64_t band = age / width;
      if (!inside(band))
        continue;
      const int64_t epidemic = CFixedPoint(m_Epidemic.Get() * static_cast<float>(age / 100)).GetRaw();
      const int64_t deaths = Times(epidemic + rate, timeBase);
      int32_t& people = m_Bands[static_cast<size_t>(band)];
      // With a rate of 360, a time base of 0.100 and no epidemic, deaths are 36 and 1,000 people
      // become 964.
      people = Rounded(Times(int64_t{people} * 1000, 1000 - deaths));
    }
  }

  const int64_t g = growth.GetRaw();
  // A growth of 0.020 gives 27 + 16 = 43 thousandths before the define is added.
  const int64_t birthRate = Times(BIRTH_LINEAR, g) + Times(Times(BIRTH_SQUARE, g), g) + baby;
  // The workers are those counted before this ageing. At a rate of 43, 30,000 workers have 1,290
  // births, which a time base of 0.100 cuts to 129.
  const int64_t births = Times(Times(int64_t{m_Workers} * 1000, birthRate), timeBase);
  m_Bands[0] = Saturated(int64_t{m_Bands[0]} + Rounded(births));
}

void CPopulationPyramid::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteKey(KEYWORD_POPULATION_DISTRIBUTION);
  writer.BeginBlock();
  for (const int32_t band : m_Bands)
    writer.WriteElement(band);
  writer.EndBlock();
  // Left out at 0; a reader that meets no such key keeps the epidemic it has.
  if (m_Epidemic != CFixedPoint())
    writer.WriteMember(KEYWORD_EPIDEMIC, m_Epidemic);
  writer.WriteMember(KEYWORD_WORKERS, m_Workers);
  writer.WriteMember(KEYWORD_TOTAL, m_Total);
}

namespace
{
// People are counted from 0 up: a negative count is malformed and leaves the member as it was.
bool ReadCount(ScriptReader& reader, int32_t& out) { return reader.ReadInt(out, 0, INT32_MAX); }
} // namespace

void CPopulationPyramid::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TOTAL:
    // The total read also becomes the base that Clear goes back to.
    if (ReadCount(reader, m_Total))
      m_BaseTotal = m_Total;
    break;
  case KEYWORD_POPULATION_DISTRIBUTION:
  {
    m_Bands.clear();
    CElementListReader list(m_Bands, ReadCount);
    reader.ReadObject(list);
    // Saves come over the network: the bands are the database's whatever the list holds.
    const size_t count = static_cast<size_t>(CPopulationTemplateDataBase::GetInstance()->GetBandCount());
    if (count > 0 && m_Bands.size() != count)
    {
      KLOG(LOG_ERROR) << "population_distribution of province #" << m_Province << " has " << m_Bands.size()
                      << " age bands, not " << count << ", in " << reader.GetFileName() << " # " << reader.GetLine()
                      << std::endl;
      // Missing bands are added empty at the oldest end and surplus ones are cut from it. With no
      // database loaded the count is 0 and the list stays as read.
      m_Bands.resize(count, 0);
    }
    break;
  }
  case KEYWORD_EPIDEMIC:
    reader.ReadFixedPoint(m_Epidemic);
    break;
  case KEYWORD_TEMPLATE:
    // The index is not checked against the templates here; GetTemplate answers an unknown one with
    // the null template.
    ReadCount(reader, m_Template);
    break;
  case KEYWORD_WORKERS:
    ReadCount(reader, m_Workers);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

const SLuaClass& GetPopulationPyramidLuaClass()
{
  static const SLuaClass luaClass = {"CPopulationPyramid", POPULATION_LUA_MEMBERS, std::size(POPULATION_LUA_MEMBERS)};
  return luaClass;
}
