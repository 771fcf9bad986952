/*
 * Keeps one process-wide map from province id to the start and length of a showing, which the
 * functions here reach through Sites() or Find. Show and Read replace a province's entry whole,
 * while IsShown and Write look it up through Find and treat a missing entry as nothing to show.
 */
#include "province/nuclearsite.h"

#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <map>

namespace
{
// Ordered by province id, so that nothing read from it depends on how it was filled; one game state a process.
std::map<int32_t, SNuclearSite>& Sites()
{
  static std::map<int32_t, SNuclearSite> sites;
  return sites;
}
} // namespace

void CNuclearSites::Show(int32_t province, const CTorDate& start, int32_t days) { Sites()[province] = {start, days}; }

const SNuclearSite* CNuclearSites::Find(int32_t province)
{
  const std::map<int32_t, SNuclearSite>& sites = Sites();
  const auto found = sites.find(province);
  // Points into the map itself: ForgetAll leaves it dangling, and a later Show or Read for the
  // same province rewrites what it points at.
  return found != sites.end() ? &found->second : nullptr;
}

bool CNuclearSites::IsShown(int32_t province, const CTorDate& date)
{
  const SNuclearSite* site = Find(province);
  if (site == nullptr)
    return false;
  // The end day still counts: a start of 1 March with 10 days is still shown on 11 March.
  CTorDate end = site->start;
  end.AddDays(site->days);
  return !(end < date);
}

void CNuclearSites::ForgetAll() { Sites().clear(); }

void CNuclearSites::Write(ScriptWriter& writer, int32_t province)
{
  const SNuclearSite* site = Find(province);
  if (site == nullptr)
    return;
  writer.WriteKey(KEYWORD_SHOW_NUCLEAR);
  writer.BeginBlock();
  writer.WriteMember(KEYWORD_DATE, site->start);
  writer.WriteMember(KEYWORD_DURATION, site->days);
  writer.EndBlock();
}

void CNuclearSites::Read(ScriptReader& reader, int32_t province)
{
  SNuclearSite site;
  ReadBlockMembers(reader, [&site](ScriptReader& in, const ScriptToken& key)
  {
    switch (key.GetType())
    {
    case KEYWORD_DATE: in.ReadDate(site.start); break;
    case KEYWORD_DURATION:
    {
      int32_t days = 0;
      if (!in.ReadInt(days))
        break;
      if (days < 0)
        in.ReportMalformed();
      else
        site.days = days;
      break;
    }
    default: in.SkipValue(); break;
    }
  });
  Sites()[province] = site;
}
