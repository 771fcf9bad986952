#include "economy/population.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>

void CPopulationPyramid::SetBands(const std::vector<int32_t>& bands)
{
  m_Bands = bands;
  int64_t total = 0;
  for (const int32_t band : m_Bands)
    total += band;
  m_Total = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void CPopulationPyramid::Clear()
{
  std::fill(m_Bands.begin(), m_Bands.end(), 0);
  m_Epidemic = CFixedPoint();
  m_Workers = 0;
  m_Total = m_BaseTotal;
}

void CPopulationPyramid::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteKey(KEYWORD_POPULATION_DISTRIBUTION);
  writer.BeginBlock();
  for (const int32_t band : m_Bands)
    writer.WriteElement(band);
  writer.EndBlock();
  if (m_Epidemic != CFixedPoint())
    writer.WriteMember(KEYWORD_EPIDEMIC, m_Epidemic);
  writer.WriteMember(KEYWORD_WORKERS, m_Workers);
  writer.WriteMember(KEYWORD_TOTAL, m_Total);
}

namespace
{
// People are counted from 0 up: a negative count is malformed and leaves the member as it was.
bool ReadCount(ScriptReader& reader, int32_t& out) { return reader.ReadInt(out, 0, INT32_MAX); }

// The integers of a plain list block.
class CIntListReader : public CPersistent
{
public:
  explicit CIntListReader(std::vector<int32_t>& values) : m_Values(values) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    int32_t value = 0;
    if (!reader.GetEqualsToken().IsType(TOKEN_NONE))
      CPersistent::ReadMember(reader, key);
    else if (ReadCount(reader, value))
      m_Values.push_back(value);
  }

private:
  std::vector<int32_t>& m_Values;
};
} // namespace

void CPopulationPyramid::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TOTAL:
    if (ReadCount(reader, m_Total))
      m_BaseTotal = m_Total;
    break;
  case KEYWORD_POPULATION_DISTRIBUTION:
  {
    m_Bands.clear();
    CIntListReader list(m_Bands);
    reader.ReadObject(list);
    break;
  }
  case KEYWORD_EPIDEMIC:
    reader.ReadFixedPoint(m_Epidemic);
    break;
  case KEYWORD_TEMPLATE:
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
