/*
 * Collects integer points into named series and turns them into script members and back. Entry i
 * of a series' y list and entry i of its x list form one point, so the code that adds points
 * pushes to both lists together. Writing goes from the container to one block per series and from
 * there to the item's own members; reading takes the same path back, key by key.
 */
#include "ledger/graphstatistics.h"

#include "core/random.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>

void SGraphStatisticsItem::WriteMembers(ScriptWriter& writer) const
{
  WriteIntegerList(writer, KEYWORD_LEDGER_DATA_Y, y);
  WriteIntegerList(writer, KEYWORD_LEDGER_DATA_X, x);
  writer.WriteMember(KEYWORD_NAME, name);
}

void SGraphStatisticsItem::ReadMember(ScriptReader& reader, int32_t key)
{
  // Members are told apart by key, so a block may hold them in another order than WriteMembers
  // gives.
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(name);
    break;
  case KEYWORD_LEDGER_DATA_Y:
    ReadIntegerList(reader, y);
    break;
  case KEYWORD_LEDGER_DATA_X:
    ReadIntegerList(reader, x);
    break;
  default:
    CPersistent::ReadMember(reader, key);
  }
}

void CGraphStatistics::AddPoint(const CString& name, int32_t y, int32_t x)
{
  // Names are compared one by one in list order, so the cost of a point grows with the number of
  // series.
  for (const std::unique_ptr<SGraphStatisticsItem>& series : m_Series)
    if (series->name == name)
    {
      series->y.push_back(y);
      series->x.push_back(x);
      return;
    }
  auto series = std::make_unique<SGraphStatisticsItem>();
  series->name = name;
  series->y.push_back(y);
  series->x.push_back(x);
  m_Series.push_back(std::move(series));
}

void CGraphStatistics::AddPlaceholderSeries(int32_t count, const std::vector<CString>& names)
{
  // Any start serves; a fixed one keeps the series the same on every machine.
  CSimpleRandom random;
  random.Seed(1);
  for (const CString& name : names)
  {
    auto series = std::make_unique<SGraphStatisticsItem>();
    series->name = name;
    for (int32_t i = 0; i < count; ++i)
    {
      // Two draws are dropped before each one used; leaving them out would change every
      // placeholder curve.
      random.GetNumber();
      random.GetNumber();
      // The generator's few draws that read as exactly 1 stay on the top step.
      const float r = random.GetNumber();
      // A draw of 0.57 gives 5.7, cut to 5; a draw of 1 gives 10, held at 9.
      series->y.push_back(std::min(9, static_cast<int32_t>(10.0f * r)));
      series->x.push_back(i);
    }
    m_Series.push_back(std::move(series));
  }
}

void CGraphStatistics::WriteMembers(ScriptWriter& writer) const
{
  for (const std::unique_ptr<SGraphStatisticsItem>& series : m_Series)
    writer.WriteMember(KEYWORD_LEDGER_DATA, *series);
}

void CGraphStatistics::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_LEDGER_DATA)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  // The series joins the list only once it has been read, so a read that throws adds nothing.
  auto series = std::make_unique<SGraphStatisticsItem>();
  reader.ReadObject(*series);
  m_Series.push_back(std::move(series));
}
