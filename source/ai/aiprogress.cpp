/*
 * Carries the state of the country AIs and their theatre agents through a save and back. On
 * saving, each AI fills a plain record, with its agents' and invasions' records inside, and the
 * records are flattened into integer lists under keywords. On loading, the blocks are parsed into
 * a table held per game state, and a later restore step hands each record to its country's AI and
 * empties the table. Units and provinces travel as ids, so the restore has to run once they exist;
 * ids that no longer resolve are mostly dropped. The list readers check counts and lengths before
 * they index, and a part that does not fit is reported and left out.
 */
#include "ai/aiprogress.h"

#include "ai/ai.h"
#include "ai/aiforeignminister.h"
#include "ai/aiinvasion.h"
#include "ai/aiprovinces.h"
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"
#include "country/country.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomaticactions.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/gamestate.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>

namespace
{
// The save body's key of one country's block.
constexpr int32_t KEY_AI_UNITS = KEYWORD_AI_UNITS;
// Each agent's lists by kind: the land lists under "army", the fleets' under "navy", the air units' under "air".
struct SListGroup
{
  int32_t key;
  // Index of the group's first list in SSavedAgent::lists; the group covers the count consecutive
  // lists from there.
  int32_t first;
  int32_t count;
};
// The runs must match the order of the LIST_ constants. A count is also the number of sizes at the
// head of the written group, so changing one makes ReadGroup misread or refuse groups saved with
// the old count.
constexpr SListGroup LIST_GROUPS[] = {{KEYWORD_ARMY, SSavedAgent::LIST_ARMIES, 6},
                                      {KEYWORD_NAVY, SSavedAgent::LIST_NAVIES, 2},
                                      {KEYWORD_AIR, SSavedAgent::LIST_AIR_UNIT_SET, 2}};

// The lists hold signed 32-bit numbers alone, so unsigned values and floats go in with their bits
// unchanged: 1.0f is written as 1065353216, and std::bit_cast<float> gives exactly 1.0f back, with
// no rounding through text.
int32_t Bits(uint32_t value) { return static_cast<int32_t>(value); }
int32_t Bits(float value) { return std::bit_cast<int32_t>(value); }

// An id takes two places, type then number. The length checks of the readers count on this, as
// does IdAt, which undoes it.
void AppendId(std::vector<int32_t>& out, const CID& id)
{
  out.push_back(Bits(id.GetType()));
  out.push_back(Bits(id.GetNumber()));
}

// Reads two places without a bounds check, so the caller must have proved that at + 1 lies inside
// the list.
CID IdAt(const std::vector<int32_t>& values, size_t at)
{
  return CID(static_cast<uint32_t>(values[at]), static_cast<uint32_t>(values[at + 1]));
}

// The agent's block: the lists of a group written as their sizes, then each list's ids.
struct SAgentBlock : CPersistent
{
  // Written from the first, read into the second.
  const SSavedAgent& source;
  // Null in a block made from a const record, which can only be written. ReadMember writes through
  // this pointer without a test, so a block to be read must be made from a non-const record, which
  // selects the second constructor.
  SSavedAgent* target = nullptr;
  // Set when the unit or one of the list groups does not read; the country's record then drops the
  // whole agent.
  bool bad = false;
  // Set when a front part does not read; the agent is kept, but its FRONT_KEPT flag is taken away.
  bool frontBad = false;

  explicit SAgentBlock(const SSavedAgent& saved) : source(saved) {}
  explicit SAgentBlock(SSavedAgent& read) : source(read), target(&read) {}

  // Parts that are empty or zero are mostly left out, and the reader then leaves the fresh
  // record's own value in place. The theatre, the flags and the three list groups are written
  // every time.
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_THEATRE, source.theatre);
    if (!source.unit.IsNull())
    {
      std::vector<int32_t> unit;
      AppendId(unit, source.unit);
      WriteIntegerList(writer, KEYWORD_UNIT, unit);
    }
    writer.WriteMember(KEYWORD_FLAGS, source.flags);
    if (source.divisionsAbroad != 0)
      writer.WriteMember(KEYWORD_DIVISION, source.divisionsAbroad);
    if (source.hqTarget != 0)
      writer.WriteMember(KEYWORD_LOCATION, source.hqTarget);
    // All sizes of a group come before the first id, so the reader can check the total length at
    // once. A navy group with 2 and 1 fleets is written as 2, 1 and then six id numbers: 8 in all,
    // which ReadGroup checks as 2 + 2 * 3.
    for (const SListGroup& group : LIST_GROUPS)
    {
      std::vector<int32_t> values;
      for (int32_t list = group.first; list < group.first + group.count; ++list)
        values.push_back(static_cast<int32_t>(source.lists[static_cast<size_t>(list)].size()));
      for (int32_t list = group.first; list < group.first + group.count; ++list)
        for (const CID& id : source.lists[static_cast<size_t>(list)])
          AppendId(values, id);
      WriteIntegerList(writer, group.key, values);
    }
    if (!source.invasionTargets.empty())
      WriteIntegerList(writer, KEYWORD_INVASION, source.invasionTargets);
    const SUnitAIPlanState& plan = source.planState;
    // The order here is the order in which ReadMember fills SUnitAIPlanState again, and its floats
    // sit at places 2, 4 and 5. A new value has to go into both lists, and the reader's test for
    // exactly 6 numbers has to follow.
    const std::vector<int32_t> planValues = {plan.baseProvince,      plan.wantedTransport, Bits(plan.neededTransport),
                                             plan.targetProvince,    Bits(plan.frontFactor), Bits(plan.threat)};
    // The test is on the bits, so a plan holding nothing but a -0.0f is still written, as its bits
    // are not zero.
    if (std::any_of(planValues.begin(), planValues.end(), [](int32_t value) { return value != 0; }))
      WriteIntegerList(writer, KEYWORD_TRANSPORT, planValues);
    if (!source.targets.IsEmpty())
      WriteIntegerList(writer, KEYWORD_TARGET, TargetValues(source.targets));
    if (!source.garrisonValues.empty())
    {
      std::vector<int32_t> values;
      for (const auto& [province, value] : source.garrisonValues)
      {
        values.push_back(province);
        values.push_back(Bits(value));
      }
      WriteIntegerList(writer, KEYWORD_POINTS, values);
    }
    if (!source.threatened.empty())
      WriteIntegerList(writer, KEYWORD_THREAT, source.threatened);
    // One filled list is enough to write all four sizes, since a list is known only by its place
    // among them.
    if (std::any_of(source.airBases.begin(), source.airBases.end(), [](const auto& list) { return !list.empty(); }))
    {
      std::vector<int32_t> values;
      for (const auto& list : source.airBases)
        values.push_back(static_cast<int32_t>(list.size()));
      for (const auto& list : source.airBases)
        for (const auto& [province, score] : list)
        {
          values.push_back(province);
          values.push_back(Bits(score));
        }
      WriteIntegerList(writer, KEYWORD_BASE, values);
    }
    if (!source.enemyFleetLocations.empty())
      WriteIntegerList(writer, KEYWORD_SEA, source.enemyFleetLocations);
    if (source.enemyNavalStrength != 0.0f || source.ownNavalStrength != 0.0f)
      WriteIntegerList(writer, KEYWORD_NAVAL, {Bits(source.enemyNavalStrength), Bits(source.ownNavalStrength)});
    // Only the claims are counted. The moves are whatever follows, four numbers each: 1 claim and
    // 2 moves give 1 + 3 + 8 = 12 numbers, and ReadWings finds the moves from the 8 left over.
    if (!source.airClaims.empty() || !source.wingMoves.empty())
    {
      std::vector<int32_t> values = {static_cast<int32_t>(source.airClaims.size())};
      for (const auto& [province, unit] : source.airClaims)
      {
        values.push_back(province);
        AppendId(values, unit);
      }
      for (const auto& [unit, wing] : source.wingMoves)
      {
        AppendId(values, unit);
        AppendId(values, wing);
      }
      WriteIntegerList(writer, KEYWORD_WING, values);
    }
    // The rest belongs to the front and has a meaning only together with the flag. From here on
    // the lists are written even when empty, so an empty front is told apart from one that was not
    // kept.
    if ((source.flags & SSavedAgent::FRONT_KEPT) == 0)
      return;
    std::vector<int32_t> lists;
    for (const std::vector<int32_t>& list : source.front)
      lists.push_back(static_cast<int32_t>(list.size()));
    // The ids follow in the same list order as the sizes above; ReadFront cuts them apart by those
    // sizes.
    for (const std::vector<int32_t>& list : source.front)
      lists.insert(lists.end(), list.begin(), list.end());
    WriteIntegerList(writer, KEYWORD_FRONT, lists);
    WriteIntegerList(writer, KEYWORD_PROTECT, source.protectAreas);
    std::vector<int32_t> closeness;
    for (const auto& [province, value] : source.closeness)
    {
      closeness.push_back(province);
      closeness.push_back(Bits(value));
    }
    WriteIntegerList(writer, KEYWORD_OBJECTIVE, closeness);
    // Two weights stand before the records, which is why the reader starts its records at place 2.
    // The defence records below have nothing before them and start at 0.
    std::vector<int32_t> weights = {Bits(source.totalWeight), Bits(source.weightSpare)};
    AppendRecords(weights, source.frontRecords);
    WriteIntegerList(writer, KEYWORD_VALUE, weights);
    std::vector<int32_t> defence;
    AppendRecords(defence, source.defenceRecords);
    WriteIntegerList(writer, KEYWORD_DEFENCE, defence);
  }

  // The convoy load and the lists' sizes, then the convoy ids, the fleets' ids (two numbers each) and the
  // provinces, in the record's order.
  static std::vector<int32_t> TargetValues(const SUnitAITargets& targets)
  {
    // Seven numbers form the head, matched by HEAD in ReadTargets. With 2 convoys, 1 enemy fleet
    // and nothing else, the list has 7 + 2 + 2 = 11 numbers, as a fleet id takes two places and a
    // convoy one.
    std::vector<int32_t> values = {targets.convoyLoad,
                                   static_cast<int32_t>(targets.convoys.size()),
                                   static_cast<int32_t>(targets.enemyFleets.size()),
                                   static_cast<int32_t>(targets.threatFleets.size()),
                                   static_cast<int32_t>(targets.friendlyFleets.size()),
                                   static_cast<int32_t>(targets.strategicTargets.size()),
                                   static_cast<int32_t>(targets.raidedZones.size())};
    values.insert(values.end(), targets.convoys.begin(), targets.convoys.end());
    for (const std::vector<CID>* fleets : {&targets.enemyFleets, &targets.threatFleets, &targets.friendlyFleets})
      for (const CID& id : *fleets)
        AppendId(values, id);
    values.insert(values.end(), targets.strategicTargets.begin(), targets.strategicTargets.end());
    values.insert(values.end(), targets.raidedZones.begin(), targets.raidedZones.end());
    return values;
  }
  // Four sizes, then each list's pairs; a negative size or a length that does not add up leaves the lists empty.
  static bool ReadAirBases(const std::vector<int32_t>& values, std::array<std::vector<std::pair<int32_t, float>>, 4>& out)
  {
    for (auto& list : out)
      list.clear();
    // The length is tested first, so the range handed to any_of cannot run past the end of a short
    // list. Negative sizes must go before the casts below, where they would turn into huge counts.
    if (values.size() < out.size() ||
        std::any_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(out.size()), [](int32_t n) { return n < 0; }))
      return false;
    size_t pairs = 0;
    for (size_t list = 0; list < out.size(); ++list)
      pairs += static_cast<size_t>(values[list]);
    // Sizes of 1, 0, 2 and 0 make 3 pairs, so the list must have 4 + 2 * 3 = 10 numbers. Both a
    // shorter and a longer list are refused.
    if (values.size() != out.size() + 2 * pairs)
      return false;
    size_t at = out.size();
    for (size_t list = 0; list < out.size(); ++list)
      for (int32_t n = 0; n < values[list]; ++n, at += 2)
        out[list].emplace_back(values[at], std::bit_cast<float>(values[at + 1]));
    return true;
  }
  // The claims' count, the claims (province and id), then the wing moves (two ids each).
  static bool ReadWings(const std::vector<int32_t>& values, SSavedAgent& out)
  {
    out.airClaims.clear();
    out.wingMoves.clear();
    if (values.empty() || values[0] < 0)
      return false;
    const auto claims = static_cast<size_t>(values[0]);
    // The first test also guards the second: the subtraction is unsigned and would wrap round if
    // the claims needed more numbers than there are.
    if (values.size() < 1 + 3 * claims || (values.size() - 1 - 3 * claims) % 4 != 0)
      return false;
    size_t at = 1;
    for (size_t n = 0; n < claims; ++n, at += 3)
      out.airClaims.emplace_back(values[at], IdAt(values, at + 1));
    for (; at < values.size(); at += 4)
      out.wingMoves.emplace_back(IdAt(values, at), IdAt(values, at + 2));
    return true;
  }
  // The record is cleared only after the length fits, so a malformed list leaves the targets as
  // they were. ReadAirBases and ReadWings clear theirs first and leave them empty.
  static bool ReadTargets(const std::vector<int32_t>& values, SUnitAITargets& out)
  {
    constexpr size_t HEAD = 7;
    // The convoy load at place 0 is a value and not a size, so it may be negative; the sign test
    // starts at place 1.
    if (values.size() < HEAD || std::any_of(values.begin() + 1, values.begin() + HEAD, [](int32_t n) { return n < 0; }))
      return false;
    const auto size = [&values](size_t at) { return static_cast<size_t>(values[at]); };
    if (values.size() != HEAD + size(1) + 2 * (size(2) + size(3) + size(4)) + size(5) + size(6))
      return false;
    out.Clear();
    out.convoyLoad = values[0];
    size_t at = HEAD;
    // This lambda and the next move the shared position on, so the six calls below must stay in
    // the order in which TargetValues wrote the lists.
    const auto ints = [&](size_t count, std::vector<int32_t>& list)
    {
      list.assign(values.begin() + static_cast<std::ptrdiff_t>(at), values.begin() + static_cast<std::ptrdiff_t>(at + count));
      at += count;
    };
    const auto ids = [&](size_t count, std::vector<CID>& list)
    {
      for (size_t n = 0; n < count; ++n, at += 2)
        list.push_back(IdAt(values, at));
    };
    ints(size(1), out.convoys);
    ids(size(2), out.enemyFleets);
    ids(size(3), out.threatFleets);
    ids(size(4), out.friendlyFleets);
    ints(size(5), out.strategicTargets);
    ints(size(6), out.raidedZones);
    return true;
  }

  // Eight numbers a record: the province, the spare's and the weight's bits, the counts, and the mapped mark.
  static constexpr size_t RECORD_SIZE = 8;
  // The mapped mark records whether the agent's lookup by province led to this very record, so
  // that the restore can rebuild the lookup along with the records.
  static void AppendRecords(std::vector<int32_t>& out, const std::vector<SSavedAgent::SRecord>& records)
  {
    for (const SSavedAgent::SRecord& record : records)
      out.insert(out.end(), {record.province, Bits(record.spare), Bits(record.weight), record.wanted, record.assigned,
                             record.present, record.capacity, record.mapped ? 1 : 0});
  }
  // The place given by from skips numbers that are not records. With 2 weights and 3 records the
  // list has 26 numbers, and (26 - 2) % 8 is 0. On a bad length the records are left empty.
  static bool ReadRecords(const std::vector<int32_t>& values, size_t from, std::vector<SSavedAgent::SRecord>& out)
  {
    out.clear();
    if (values.size() < from || (values.size() - from) % RECORD_SIZE != 0)
      return false;
    for (size_t at = from; at < values.size(); at += RECORD_SIZE)
      out.push_back({values[at], std::bit_cast<float>(values[at + 1]), std::bit_cast<float>(values[at + 2]),
                     values[at + 3], values[at + 4], values[at + 5], values[at + 6], values[at + 7] != 0});
    return true;
  }

  // A front part that does not read leaves the whole front to be worked out afresh at the load.
  void FrontMalformed(ScriptReader& reader)
  {
    reader.ReportMalformed();
    // The mark stays set even when later front parts read well. It is acted on after the whole
    // block has been read, so it does not matter whether the flags come before or after the bad
    // part.
    frontBad = true;
  }

  // Sizes and total length are checked in full before the first list is assigned, so a refused
  // list leaves no half-filled front.
  bool ReadFront(const std::vector<int32_t>& values)
  {
    const auto count = static_cast<size_t>(SSavedAgent::FRONT_LIST_COUNT);
    if (values.size() < count)
      return false;
    size_t ids = 0;
    for (size_t list = 0; list < count; ++list)
    {
      if (values[list] < 0)
        return false;
      ids += static_cast<size_t>(values[list]);
    }
    if (values.size() != count + ids)
      return false;
    size_t at = count;
    for (size_t list = 0; list < count; ++list)
    {
      const auto end = at + static_cast<size_t>(values[list]);
      target->front[list].assign(values.begin() + static_cast<std::ptrdiff_t>(at),
                                 values.begin() + static_cast<std::ptrdiff_t>(end));
      at = end;
    }
    return true;
  }

  // Faults have three weights. A bad unit or list group loses the agent, a bad front part loses
  // the front, and other malformed lists are reported while the agent stays. A new front part
  // should report through FrontMalformed, or its damage would leave FRONT_KEPT set.
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    std::vector<int32_t> values;
    switch (key)
    {
    case KEYWORD_THEATRE:
      reader.ReadInt(target->theatre, 0, INT32_MAX);
      return;
    case KEYWORD_UNIT:
      ReadIntegerList(reader, values);
      if (values.size() == 2)
        target->unit = IdAt(values, 0);
      else
      {
        reader.ReportMalformed();
        bad = true;
      }
      return;
    case KEYWORD_FLAGS:
      reader.ReadUInt(target->flags);
      return;
    case KEYWORD_DIVISION:
      reader.ReadInt(target->divisionsAbroad, 0, INT32_MAX);
      return;
    case KEYWORD_LOCATION:
      reader.ReadInt(target->hqTarget, 0, INT32_MAX);
      return;
    case KEYWORD_INVASION:
      ReadIntegerList(reader, values);
      target->invasionTargets = values;
      return;
    case KEYWORD_TRANSPORT:
      ReadIntegerList(reader, values);
      // Place 1 is the wanted transport, a count that must not be negative. A refused list returns
      // before the assignment, which leaves the plan state as the record was made.
      if (values.size() != 6 || values[1] < 0)
      {
        reader.ReportMalformed();
        return;
      }
      target->planState = {values[0],
                           values[1],
                           std::bit_cast<float>(values[2]),
                           values[3],
                           std::bit_cast<float>(values[4]),
                           std::bit_cast<float>(values[5])};
      return;
    case KEYWORD_TARGET:
      ReadIntegerList(reader, values);
      if (!ReadTargets(values, target->targets))
        reader.ReportMalformed();
      return;
    case KEYWORD_FRONT:
      ReadIntegerList(reader, values);
      if (!ReadFront(values))
        FrontMalformed(reader);
      return;
    case KEYWORD_PROTECT:
      ReadIntegerList(reader, target->protectAreas);
      return;
    case KEYWORD_POINTS:
      ReadIntegerList(reader, values);
      target->garrisonValues.clear();
      // A pair cut in half leaves no way to tell what is missing, so the whole list is dropped.
      // The agent itself is kept.
      if (values.size() % 2 != 0)
        reader.ReportMalformed();
      else
        for (size_t at = 0; at < values.size(); at += 2)
          target->garrisonValues.emplace_back(values[at], std::bit_cast<float>(values[at + 1]));
      return;
    case KEYWORD_THREAT:
      ReadIntegerList(reader, target->threatened);
      return;
    case KEYWORD_BASE:
      ReadIntegerList(reader, values);
      if (!ReadAirBases(values, target->airBases))
        reader.ReportMalformed();
      return;
    case KEYWORD_SEA:
      ReadIntegerList(reader, target->enemyFleetLocations);
      return;
    case KEYWORD_NAVAL:
      ReadIntegerList(reader, values);
      if (values.size() != 2)
      {
        reader.ReportMalformed();
        return;
      }
      target->enemyNavalStrength = std::bit_cast<float>(values[0]);
      target->ownNavalStrength = std::bit_cast<float>(values[1]);
      return;
    case KEYWORD_WING:
      ReadIntegerList(reader, values);
      if (!ReadWings(values, *target))
        reader.ReportMalformed();
      return;
    case KEYWORD_OBJECTIVE:
      ReadIntegerList(reader, values);
      target->closeness.clear();
      if (values.size() % 2 != 0)
        FrontMalformed(reader);
      else
        for (size_t at = 0; at < values.size(); at += 2)
          target->closeness.emplace_back(values[at], std::bit_cast<float>(values[at + 1]));
      return;
    case KEYWORD_VALUE:
      ReadIntegerList(reader, values);
      // The weights are assigned only once the records have been read, so they are never taken
      // from a list whose records were refused.
      if (values.size() < 2 || !ReadRecords(values, 2, target->frontRecords))
      {
        FrontMalformed(reader);
        return;
      }
      target->totalWeight = std::bit_cast<float>(values[0]);
      target->weightSpare = std::bit_cast<float>(values[1]);
      return;
    case KEYWORD_DEFENCE:
      ReadIntegerList(reader, values);
      if (!ReadRecords(values, 0, target->defenceRecords))
        FrontMalformed(reader);
      return;
    // Only keys without a case come here. The list groups are looked up by table below, and what
    // is in neither goes to the base class.
    default:
      break;
    }
    for (const SListGroup& group : LIST_GROUPS)
      if (key == group.key)
      {
        ReadIntegerList(reader, values);
        ReadGroup(reader, group, values);
        return;
      }
    CPersistent::ReadMember(reader, key);
  }

  // Sizes that do not add up to the ids given leave the group's lists empty: the agent sorts at its next pass.
  void ReadGroup(ScriptReader& reader, const SListGroup& group, const std::vector<int32_t>& values)
  {
    const auto count = static_cast<size_t>(group.count);
    size_t ids = 0;
    bool fits = values.size() >= count;
    for (size_t list = 0; fits && list < count; ++list)
    {
      // Each size is held to the length of the whole list before it is added. This keeps the sum
      // of the few sizes from wrapping round, so the exact length test below can be relied on.
      fits = values[list] >= 0 && static_cast<size_t>(values[list]) <= values.size();
      ids += fits ? static_cast<size_t>(values[list]) : 0;
    }
    if (!fits || values.size() != count + 2 * ids)
    {
      reader.ReportMalformed();
      // This mark keeps the whole agent out of the country's record, not just the group that
      // failed: the KEYWORD_PLAN case adds an agent only when the mark is clear.
      bad = true;
      return;
    }
    size_t at = count;
    for (size_t list = 0; list < count; ++list)
    {
      std::vector<CID>& out = target->lists[static_cast<size_t>(group.first) + list];
      out.clear();
      for (int32_t index = 0; index < values[list]; ++index, at += 2)
        out.push_back(IdAt(values, at));
    }
  }
};

// The foreign minister's stored proposals: the action under its kind keyword, then the proposal's score bits, the
// war target's country index and the war score's bits.
struct SProposalBlock : CPersistent
{
  const SSavedCountryAI& source;
  // Null when the block is made for writing; ReadMember needs the non-const constructor.
  SSavedCountryAI* target = nullptr;

  explicit SProposalBlock(const SSavedCountryAI& saved) : source(saved) {}
  explicit SProposalBlock(SSavedCountryAI& read) : source(read), target(&read) {}

  void WriteMembers(ScriptWriter& writer) const override
  {
    // The action is written under its own kind keyword, so one whose keyword is 0 has no key to go
    // under and is left out. The scores and the war target are still written.
    if (source.proposal != nullptr && source.proposal->GetKindKeyword() != 0)
      writer.WriteMember(source.proposal->GetKindKeyword(), *source.proposal);
    WriteIntegerList(writer, KEYWORD_VALUE, {Bits(source.proposalScore), source.warTarget, Bits(source.warScore)});
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (IsDiplomaticActionKeyword(key))
    {
      // The key alone decides which kind of action is made, and the new action then reads its own
      // members. A second action in the block would replace the first.
      std::shared_ptr<CDiplomaticAction> action(DiplomaticActionFactory(key));
      reader.ReadObject(*action);
      target->proposal = std::move(action);
      return;
    }
    if (key != KEYWORD_VALUE)
    {
      CPersistent::ReadMember(reader, key);
      return;
    }
    std::vector<int32_t> values;
    ReadIntegerList(reader, values);
    // SaveProgress never writes a negative war target, so one is taken as damage. Nothing is
    // assigned then, and an action read from the same block stays.
    if (values.size() != 3 || values[1] < 0)
    {
      reader.ReportMalformed();
      return;
    }
    target->proposalScore = std::bit_cast<float>(values[0]);
    target->warTarget = values[1];
    target->warScore = std::bit_cast<float>(values[2]);
  }
};

// Gives null for a null id, for an id no longer registered, and for a registered object that is
// not a unit.
CUnit* FindSavedUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }

// The ports, countdown and flags, the three lists' sizes and the embark ports' count, then the units' ids in list
// order and the embark ports as id and province.
std::vector<int32_t> InvasionValues(const SSavedInvasion& invasion)
{
  // Nine numbers stand before the ids, four of them counts. With 2 armies, 1 fleet, no air units
  // and 2 embark ports the list has 9 + 2 * 3 + 3 * 2 = 21 numbers.
  std::vector<int32_t> values = {invasion.target,
                                 invasion.stagingPort,
                                 invasion.pickupPort,
                                 invasion.countdown,
                                 Bits(invasion.flags),
                                 static_cast<int32_t>(invasion.armies.size()),
                                 static_cast<int32_t>(invasion.fleets.size()),
                                 static_cast<int32_t>(invasion.air.size()),
                                 static_cast<int32_t>(invasion.embarkPorts.size())};
  for (const std::vector<CID>* list : {&invasion.armies, &invasion.fleets, &invasion.air})
    for (const CID& id : *list)
      AppendId(values, id);
  for (const auto& [army, port] : invasion.embarkPorts)
  {
    AppendId(values, army);
    values.push_back(port);
  }
  return values;
}

bool ReadInvasionValues(const std::vector<int32_t>& values, SSavedInvasion& out)
{
  constexpr size_t HEAD = 9;
  if (values.size() < HEAD)
    return false;
  // Only places 5 to 8 are counts. The countdown and the flag bits before them may well be
  // negative as signed numbers and are not tested.
  for (size_t at = 5; at < HEAD; ++at)
    if (values[at] < 0)
      return false;
  const auto units = static_cast<size_t>(values[5]) + static_cast<size_t>(values[6]) + static_cast<size_t>(values[7]);
  const auto embarks = static_cast<size_t>(values[8]);
  // The exact length is proved before anything is stored, so the loops below need no bounds checks
  // and a refused list leaves the record untouched.
  if (values.size() != HEAD + 2 * units + 3 * embarks)
    return false;
  out.target = values[0];
  out.stagingPort = values[1];
  out.pickupPort = values[2];
  out.countdown = values[3];
  out.flags = static_cast<uint32_t>(values[4]);
  size_t at = HEAD;
  // The lists are paired with their counts in the order InvasionValues wrote them; at runs on from
  // one list to the next and then into the embark ports.
  for (auto [list, size] : {std::pair{&out.armies, values[5]}, std::pair{&out.fleets, values[6]},
                            std::pair{&out.air, values[7]}})
    for (int32_t i = 0; i < size; ++i, at += 2)
      list->push_back(IdAt(values, at));
  for (size_t i = 0; i < embarks; ++i, at += 3)
    out.embarkPorts.emplace_back(IdAt(values, at), values[at + 2]);
  return true;
}

// The records read from a save, waiting for RestoreAIProgress. The key is the address of the game
// state, so the entry must be gone before that state is: a later state at the same address would
// otherwise find the old records.
std::map<const CGameState*, std::vector<SSavedCountryAI>>& Held()
{
  static std::map<const CGameState*, std::vector<SSavedCountryAI>> held;
  return held;
}
} // namespace

// Keywords are reused with other meanings inside nested blocks. KEYWORD_VALUE stands for the
// province scores here, the front weights in an agent's block and the proposal's numbers in the
// diplomacy block, so a member moved from one level to another would be read as something else.
void SSavedCountryAI::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, country);
  if (ranThisHour)
    writer.WriteMember(KEYWORD_ACTIVE, true);
  if (settled)
    writer.WriteMember(KEYWORD_STANCE, true);
  if (!provinceScores.empty())
  {
    std::vector<int32_t> values;
    for (const auto& [province, score] : provinceScores)
      values.insert(values.end(), {province, Bits(score)});
    WriteIntegerList(writer, KEYWORD_VALUE, values);
  }
  if (!destinations.empty())
  {
    // Triples: the unit id's type and number, the province.
    std::vector<int32_t> values;
    for (const auto& [unit, province] : destinations)
    {
      AppendId(values, unit);
      values.push_back(province);
    }
    WriteIntegerList(writer, KEYWORD_TARGET, values);
  }
  if (!records.empty())
  {
    // The unit id, the marks, the attack score's and the open threats' bits.
    std::vector<int32_t> values;
    for (const SSavedUnitRecord& record : records)
    {
      AppendId(values, record.unit);
      values.push_back(Bits(record.marks));
      values.push_back(Bits(record.attackScore));
      values.push_back(Bits(record.openThreats));
    }
    WriteIntegerList(writer, KEYWORD_SCORE, values);
  }
  // One block per agent, in the AI's own order. The reader appends them and the restore makes the
  // agents in the same order.
  for (const SSavedAgent& agent : agents)
    writer.WriteMember(KEYWORD_PLAN, SAgentBlock(agent));
  for (const SSavedInvasion& invasion : invasions)
    WriteIntegerList(writer, KEYWORD_INVASION, InvasionValues(invasion));
  if (!landingAreas.empty() || !exclusions.empty())
  {
    // The number of landing areas, their triples, then the exclusions.
    std::vector<int32_t> values = {static_cast<int32_t>(landingAreas.size())};
    for (const SSavedLandingArea& area : landingAreas)
      values.insert(values.end(), {area.province, area.value, area.distance});
    values.insert(values.end(), exclusions.begin(), exclusions.end());
    WriteIntegerList(writer, KEYWORD_AREA, values);
  }
  if (!ministers.empty())
    WriteIntegerList(writer, KEYWORD_MINISTERS, ministers);
  if (HasProposals())
    writer.WriteMember(KEYWORD_DIPLOMACY, SProposalBlock(*this));
  // A counter of 0 means that this record carries none; WriteAIProgress gives it to a single
  // record of the save.
  if (idCounter != 0)
    writer.WriteMember(KEYWORD_COUNTER, idCounter);
}

bool SSavedCountryAI::HasProposals() const
{
  // The scores are compared by their bits, as in the writing of an agent's plan state, so a -0.0f
  // counts as something to save.
  return proposal != nullptr || Bits(proposalScore) != 0 || warTarget != 0 || Bits(warScore) != 0;
}

// Agents and invasions come as one member each, so their cases append and must not clear what was
// read before. The province scores and the landing areas come as one whole list and replace the
// old one.
void SSavedCountryAI::ReadMember(ScriptReader& reader, int32_t key)
{
  std::vector<int32_t> values;
  switch (key)
  {
  case KEYWORD_ID:
    reader.ReadInt(country, 0, INT32_MAX);
    return;
  case KEYWORD_ACTIVE:
    reader.ReadBool(ranThisHour);
    return;
  case KEYWORD_STANCE:
    reader.ReadBool(settled);
    return;
  case KEYWORD_VALUE:
    ReadIntegerList(reader, values);
    if (values.size() % 2 != 0)
    {
      reader.ReportMalformed();
      return;
    }
    provinceScores.clear();
    for (size_t at = 0; at < values.size(); at += 2)
      provinceScores.emplace_back(values[at], std::bit_cast<float>(values[at + 1]));
    return;
  case KEYWORD_TARGET:
    ReadIntegerList(reader, values);
    if (values.size() % 3 != 0)
    {
      reader.ReportMalformed();
      return;
    }
    for (size_t at = 0; at < values.size(); at += 3)
      destinations.emplace_back(IdAt(values, at), values[at + 2]);
    return;
  case KEYWORD_SCORE:
    ReadIntegerList(reader, values);
    // Five numbers a record: the id's two, the marks, the attack score and the open threats.
    // WriteMembers must keep the same five in the same order.
    if (values.size() % 5 != 0)
    {
      reader.ReportMalformed();
      return;
    }
    for (size_t at = 0; at < values.size(); at += 5)
      records.push_back({IdAt(values, at), static_cast<uint32_t>(values[at + 2]), std::bit_cast<float>(values[at + 3]),
                         std::bit_cast<float>(values[at + 4])});
    return;
  case KEYWORD_MINISTERS:
    ReadIntegerList(reader, ministers);
    return;
  case KEYWORD_COUNTER:
    // The counter is an unsigned number kept in signed form, so the whole signed range is let
    // through, negative values included.
    reader.ReadInt(idCounter, INT32_MIN, INT32_MAX);
    return;
  case KEYWORD_INVASION:
  {
    ReadIntegerList(reader, values);
    SSavedInvasion invasion;
    if (!ReadInvasionValues(values, invasion))
    {
      reader.ReportMalformed();
      return;
    }
    invasions.push_back(std::move(invasion));
    return;
  }
  case KEYWORD_AREA:
  {
    ReadIntegerList(reader, values);
    // The count is widened to 64 bits because 3 * count comes from the file and could overflow 32:
    // a count of 1000000000 already would. An empty list becomes -1 and is refused by the same
    // test.
    const int64_t count = values.empty() ? -1 : values[0];
    if (count < 0 || 1 + 3 * count > static_cast<int64_t>(values.size()))
    {
      reader.ReportMalformed();
      return;
    }
    landingAreas.clear();
    for (size_t at = 1; at < static_cast<size_t>(1 + 3 * count); at += 3)
      landingAreas.push_back({values[at], values[at + 1], values[at + 2]});
    exclusions.assign(values.begin() + static_cast<std::ptrdiff_t>(1 + 3 * count), values.end());
    return;
  }
  case KEYWORD_DIPLOMACY:
  {
    // The block refers to this record itself, so the proposal's members land here as they are
    // read, with nothing to copy afterwards.
    SProposalBlock block(*this);
    reader.ReadObject(block);
    return;
  }
  case KEYWORD_PLAN:
  {
    SSavedAgent agent;
    SAgentBlock block(agent);
    reader.ReadObject(block);
    // Taking the flag away makes CAIUnit::RestoreProgress return before its front part, so front
    // lists that did read are not used beside one that did not. This has to wait until the whole
    // block has been read.
    if (block.frontBad)
      agent.flags &= ~SSavedAgent::FRONT_KEPT;
    if (!block.bad)
      agents.push_back(std::move(agent));
    return;
  }
  default:
    CPersistent::ReadMember(reader, key);
  }
}

// Writes at most one block per country. A live AI is asked for its state; a country without one
// gets the record still held from the load, so saving between the load and the restore does not
// lose it.
void WriteAIProgress(const CGameState& state, ScriptWriter& writer)
{
  const auto held = Held().find(&state);
  // A loaded game's counter stays as read until the AIs take their progress up again.
  int32_t idCounter = IdRegistry::GetCounter();
  if (held != Held().end())
    for (const SSavedCountryAI& entry : held->second)
      if (entry.idCounter != 0)
        idCounter = entry.idCounter;
  bool counterWritten = false;
  for (const CCountry* country : state.GetCountries())
  {
    if (country == nullptr)
      continue;
    SSavedCountryAI saved;
    saved.country = country->GetCountryTag().GetIndex();
    // The live AI wins over a held record. The mark for the hour belongs to the whole game, yet
    // every such record carries it, so that it survives whichever countries have something to
    // save.
    if (const CTorAI* ai = country->GetAI())
    {
      ai->SaveProgress(saved);
      saved.ranThisHour = state.HasAIRunThisHour();
    }
    else if (held != Held().end())
      for (const SSavedCountryAI& entry : held->second)
        if (entry.country == saved.country)
          saved = entry;
    if (saved.IsEmpty())
      continue;
    // Set after the empty test, so that the counter goes with the first record really written. The
    // later ones get 0, which leaves the member out, and this also wipes a counter copied in from
    // a held record.
    saved.idCounter = counterWritten ? 0 : idCounter;
    counterWritten = true;
    writer.WriteMember(KEY_AI_UNITS, saved);
  }
}

// Reads one country's block and holds it for the restore. Nothing is applied to the game yet.
void ReadAIProgress(CGameState& state, ScriptReader& reader)
{
  SSavedCountryAI saved;
  reader.ReadObject(saved);
  // Index 0 is refused like the indexes past the end. RestoreAIProgress uses the number to index
  // the countries without a test of its own, so this check is what keeps it in range.
  if (saved.country <= 0 || saved.country >= state.GetCountryCount())
  {
    reader.ReportMalformed();
    return;
  }
  std::vector<SSavedCountryAI>& held = Held()[&state];
  for (SSavedCountryAI& entry : held)
    if (entry.country == saved.country)
    {
      // A second block for the same country replaces the first, which keeps the held records at
      // one per country.
      entry = std::move(saved);
      return;
    }
  held.push_back(std::move(saved));
}

// Hands each held record to its AI and then drops them all, so a second call finds nothing to do.
// Records of countries without an AI are dropped with the rest. The units and provinces must be in
// place, as they are looked up by id.
void RestoreAIProgress(CGameState& state)
{
  const auto held = Held().find(&state);
  if (held == Held().end())
    return;
  for (const SSavedCountryAI& saved : held->second)
  {
    // The save was made after the AIs' pass of its hour, which the game that kept running does not run again.
    if (saved.ranThisHour)
      state.SetAIRanThisHour(true);
    // Numbers past the living units' that this machine had taken: the loaded game hands out none of them again.
    if (saved.idCounter != 0 && static_cast<uint32_t>(saved.idCounter) > static_cast<uint32_t>(IdRegistry::GetCounter()))
      IdRegistry::SetCounter(saved.idCounter);
    const CCountry* country = state.GetCountries()[static_cast<size_t>(saved.country)];
    if (CTorAI* ai = country != nullptr ? country->GetAI() : nullptr)
      ai->RestoreProgress(saved);
  }
  Held().erase(held);
}

// For a state that goes away, or whose held records are no longer wanted, without a restore. With
// nothing held it does nothing.
void ForgetAIProgress(const CGameState& state) { Held().erase(&state); }

// --- The country AI ---

void CTorAI::SaveProgress(SSavedCountryAI& out) const
{
  // Most of what follows appends, so the record handed in has to be a new one; a record used twice
  // would hold everything double.
  out.country = m_Tag.GetIndex();
  out.settled = m_Settled;
  for (const std::unique_ptr<CProvinceFloat>& score : m_ProvinceScores.GetEntries())
    out.provinceScores.emplace_back(score->GetProvince(), score->GetValue());
  for (size_t index = 0; index < m_Destinations.Size(); ++index)
  {
    // The table's key packs the unit's type and number together; both are taken out again so that
    // the save does not depend on how the key is built.
    const uint64_t unit = m_Destinations.KeyAt(index);
    out.destinations.emplace_back(CID(m_Destinations.TypeOf(unit), m_Destinations.NumberOf(unit)),
                                  m_Destinations.ValueAt(index));
  }
  for (size_t index = 0; index < m_UnitRecords.Size(); ++index)
  {
    const uint64_t unit = m_UnitRecords.KeyAt(index);
    const SUnitAIRecord& record = m_UnitRecords.ValueAt(index);
    SSavedUnitRecord saved{CID(m_UnitRecords.TypeOf(unit), m_UnitRecords.NumberOf(unit)), 0, record.attackScore,
                           record.openThreats};
    // One word holds the three marks and the pending attachments, so the bits PackPending uses
    // must stay apart from those of the marks. RestoreProgress takes the word apart with the same
    // constants and UnpackPending.
    saved.marks = (record.reserve ? SSavedUnitRecord::RESERVE : 0) |
                  (record.garrison ? SSavedUnitRecord::GARRISON : 0) | (record.loading ? SSavedUnitRecord::LOADING : 0) |
                  SSavedUnitRecord::PackPending(record.pendingAttachments);
    // A record of nothing reads as none; the army's objectives come again from its plan at the next pass.
    if (saved.marks != 0 || Bits(saved.attackScore) != 0 || Bits(saved.openThreats) != 0)
      out.records.push_back(saved);
  }
  for (const CAIUnit* unitAI : m_UnitAIs)
  {
    out.agents.emplace_back();
    unitAI->SaveProgress(out.agents.back());
  }
  for (CAIInvasion* invasion : m_Invasions)
  {
    SSavedInvasion& saved = out.invasions.emplace_back();
    // Provinces go by id, and a missing target or staging port is written as 0.
    saved.target = invasion->GetTarget() != nullptr ? invasion->GetTarget()->GetId() : 0;
    saved.stagingPort = invasion->GetStagingPort() != nullptr ? invasion->GetStagingPort()->GetId() : 0;
    saved.pickupPort = invasion->GetPickupPort();
    saved.countdown = invasion->GetTickCountdown();
    saved.flags = (invasion->IsFinishedFlagSet() ? SSavedInvasion::FINISHED : 0) |
                  (invasion->IsMadeForFullControl() ? SSavedInvasion::MADE_FOR_FULL_CONTROL : 0);
    // Inside this loop the name out means the saved list of the pair and hides the record given to
    // the method.
    for (auto [list, out] : {std::pair{invasion->GetArmyList(), &saved.armies},
                             std::pair{invasion->GetFleetList(), &saved.fleets},
                             std::pair{invasion->GetAirList(), &saved.air}})
      for (const CUnit* unit : *list)
        out->push_back(unit->GetId());
    for (const auto& [army, port] : invasion->GetEmbarkPorts())
      saved.embarkPorts.emplace_back(CID(army.first, army.second), port);
  }
  // An area goes by its first province: the loaded game's areas are built afresh, and the province stays in its
  // area.
  for (const SLandingArea* area : m_LandingAreas)
    if (const CProvince* first = area->area != nullptr ? area->area->GetFirstProvince() : nullptr)
      out.landingAreas.push_back({area->province > 0 ? area->province : first->GetId(), area->value, area->distance});
  // Those waiting for their rebuilt areas where the next review puts them back.
  for (const SLandingArea& detached : m_DetachedLandingAreas)
  {
    const CProvince* province = ai::ProvinceById(detached.province);
    if (province == nullptr || province->GetOwnerArea() == nullptr || !province->GetOwnerArea()->IsValid())
      continue;
    // The place is right behind the last area whose value is at least as high, or the front when
    // there is none. In 9, 5, 5, 2 a detached area of 5 goes in after the second 5, so equal
    // values keep those already there ahead.
    auto at = out.landingAreas.begin();
    for (auto it = out.landingAreas.begin(); it != out.landingAreas.end(); ++it)
      if (it->value >= detached.value)
        at = it + 1;
    out.landingAreas.insert(at, {detached.province, detached.value, detached.distance});
  }
  // Like the landing areas, an exclusion goes by a province of its area, since the area object
  // itself does not outlast the game. An area with no province has nothing to go by and is left
  // out.
  for (const COwnerArea* area : m_InvasionExclusions)
    if (const CProvince* first = area != nullptr ? area->GetFirstProvince() : nullptr)
      out.exclusions.push_back(first->GetId());
  // The ministers' start: made afresh at load, they would wait a random start again and skip hours the kept
  // game's ministers ran.
  for (int32_t index = 0; index < m_MinisterCount; ++index)
    out.ministers.push_back(m_Ministers[static_cast<size_t>(index)]->GetTickCountdown());
  // The foreign minister's mark is added even when there is no such minister, so the list is
  // always one longer than m_MinisterCount. RestoreProgress tests for that length and takes the
  // mark from the back.
  out.ministers.push_back(m_ForeignMinister != nullptr && m_ForeignMinister->IsSkippingFirstTick() ? 1 : 0);
  if (m_ForeignMinister != nullptr)
  {
    // The record gets a clone of its own, so it does not hang on to the minister's object.
    // RestoreProgress clones again on the way back.
    if (const CDiplomaticAction* proposal = m_ForeignMinister->GetProposal())
      out.proposal = proposal->Clone();
    out.proposalScore = m_ForeignMinister->GetProposalScore();
    // A negative index is written as 0. The reader refuses negative numbers, and the restore takes
    // 0 as no war target.
    out.warTarget = std::max(m_ForeignMinister->GetProposedWarTarget().GetIndex(), 0);
    out.warScore = m_ForeignMinister->GetWarProposalScore();
  }
}

// First the AI's own tables are put back, then, only where agents are made, the agents and
// invasions. Provinces that cannot be found are passed over one by one, and the rest of each list
// still counts.
void CTorAI::RestoreProgress(const SSavedCountryAI& saved)
{
  m_RestoredProgress = true;
  m_Settled = saved.settled;
  m_ProvinceScores.Clear();
  for (const auto& [province, score] : saved.provinceScores)
    if (ai::ProvinceById(province) != nullptr)
      m_ProvinceScores.Insert(province, score);
  // A list of another length (other ministers) leaves the ministers' start as made.
  if (saved.ministers.size() == static_cast<size_t>(m_MinisterCount) + 1)
  {
    for (int32_t index = 0; index < m_MinisterCount; ++index)
    {
      // The number comes from a file, so it is held to the range from -1000 to 1000: 5000 becomes
      // 1000. INT32_MIN is the one value outside the range that is passed on unchanged.
      const int32_t countdown = saved.ministers[static_cast<size_t>(index)];
      m_Ministers[static_cast<size_t>(index)]->SetTickCountdown(
          countdown == INT32_MIN ? countdown : std::clamp(countdown, -1000, 1000));
    }
    if (m_ForeignMinister != nullptr)
    {
      m_ForeignMinister->SetSkipFirstTick(saved.ministers.back() != 0);
      const std::vector<CCountry*>& countries = CCurrentGameState::GetInstance()->GetCountries();
      // Index 0, an index past the end and an empty place among the countries all end in the null
      // tag.
      const CCountry* war = saved.warTarget > 0 && static_cast<size_t>(saved.warTarget) < countries.size()
                              ? countries[static_cast<size_t>(saved.warTarget)]
                              : nullptr;
      m_ForeignMinister->RestoreProposals(saved.proposal != nullptr ? saved.proposal->Clone() : nullptr,
                                          saved.proposalScore,
                                          war != nullptr ? war->GetCountryTag() : NULL_COUNTRY_TAG, saved.warScore);
    }
  }
  for (const auto& [unit, province] : saved.destinations)
    if (ai::ProvinceById(province) != nullptr)
      m_Destinations[m_Destinations.Key(unit.GetType(), unit.GetNumber())] = province;
  for (const SSavedUnitRecord& record : saved.records)
  {
    SUnitAIRecord& kept = m_UnitRecords[m_UnitRecords.Key(record.unit.GetType(), record.unit.GetNumber())];
    kept.reserve = (record.marks & SSavedUnitRecord::RESERVE) != 0;
    kept.garrison = (record.marks & SSavedUnitRecord::GARRISON) != 0;
    kept.loading = (record.marks & SSavedUnitRecord::LOADING) != 0;
    kept.pendingAttachments = SSavedUnitRecord::UnpackPending(record.marks);
    kept.attackScore = record.attackScore;
    kept.openThreats = record.openThreats;
  }
  // The areas already there were made with new and are held by pointer, so they have to be deleted
  // before the list is filled from the save.
  DeleteLandingAreas();
  for (const SSavedLandingArea& area : saved.landingAreas)
    if (const CProvince* province = ai::ProvinceById(area.province); province != nullptr &&
                                                                      province->GetOwnerArea() != nullptr)
      m_LandingAreas.Append(new SLandingArea{province->GetOwnerArea(), area.value, area.distance, area.province});
  m_InvasionExclusions.RemoveAll();
  for (const int32_t id : saved.exclusions)
    if (const CProvince* province = ai::ProvinceById(id); province != nullptr && province->GetOwnerArea() != nullptr)
      m_InvasionExclusions.Append(province->GetOwnerArea());
  // Agents are made where the clock is issued alone, and once.
  if (!IssuesClock() || !m_UnitAIs.IsEmpty() || !m_Invasions.IsEmpty())
    return;
  for (const SSavedAgent& agent : saved.agents)
    MakeUnitAI(agent.theatre)->RestoreProgress(agent);
  // In this loop saved is the invasion's record and hides the country's record of the same name.
  for (const SSavedInvasion& saved : saved.invasions)
    RestoreInvasion(saved);
}

// Builds a new invasion from the record instead of reviving the old object, so it gets a new id.
// The countdown and the finished state go in after Start, so that the saved values are the last
// ones set.
void CTorAI::RestoreInvasion(const SSavedInvasion& saved)
{
  auto* invasion = new CAIInvasion(ai::ProvinceById(saved.target), m_Tag, this);
  invasion->SetMadeForFullControl((saved.flags & SSavedInvasion::MADE_FOR_FULL_CONTROL) != 0);
  m_Invasions.Append(invasion);
  // A unit that is gone, or that now belongs to another country, is passed over, and the invasion
  // goes on with those that are left.
  for (const std::vector<CID>* list : {&saved.armies, &saved.fleets, &saved.air})
    for (const CID& id : *list)
      if (CUnit* unit = FindSavedUnit(id); unit != nullptr && unit->GetOwner() == m_Tag)
        invasion->AdoptUnit(unit);
  // The ports are keyed by the id's two numbers, as GetEmbarkPorts gives them. They are not
  // checked against the adopted units, so an entry may name an army that was passed over above.
  std::map<std::pair<uint32_t, uint32_t>, int32_t> ports;
  for (const auto& [army, port] : saved.embarkPorts)
    ports[{army.GetType(), army.GetNumber()}] = port;
  invasion->SetEmbarkPorts(std::move(ports));
  invasion->AssignNewId();
  invasion->Start();
  invasion->SetTickCountdown(saved.countdown);
  invasion->RestoreState(ai::ProvinceById(saved.stagingPort), saved.pickupPort,
                         (saved.flags & SSavedInvasion::FINISHED) != 0);
}

// --- The theatre agent ---

namespace
{
// The agent's flags, one bit each in this order.
enum EAgentFlag : uint32_t
{
  // These bits are written to saves as they stand, so a bit must keep its meaning. A new flag
  // takes an unused bit and has to be added in both CAIUnit::SaveProgress and
  // CAIUnit::RestoreProgress.
  FLAG_UNIT_ORDERS_CHANGED = 1u << 0,
  FLAG_AXIS_PLANNED = 1u << 1,
  FLAG_TARGETS_VALID = 1u << 2,
  FLAG_AIR_BASES_VALID = 1u << 3,
  FLAG_FULL_PASS = 1u << 4,
  FLAG_NAVAL_PENDING = 1u << 5,
  FLAG_RESORT_UNITS = 1u << 6,
  FLAG_OPS_AREA_DIRTY = 1u << 7,
  FLAG_AIR_REORG_PENDING = 1u << 8,
  FLAG_READY = 1u << 9,
  FLAG_REPLAN = 1u << 10,
  FLAG_REORGANISE = 1u << 11,
  FLAG_FRONT_AT_WAR = 1u << 12,
  FLAG_FRONT_HOSTILE = 1u << 13,
  FLAG_OWN_FRONT = 1u << 14,
  // Bit 15 is passed over because SSavedAgent::FRONT_KEPT has it in the same word; the assertion
  // below stops the build if that constant moves.
  FLAG_MADE_FOR_FULL_CONTROL = 1u << 16,
};
static_assert(SSavedAgent::FRONT_KEPT == 1u << 15);

template <typename Container>
void SaveProvinceIds(std::vector<int32_t>& out, const Container& provinces)
{
  // Each pointer is used without a test, so the container must not hold a null province.
  for (const CProvince* province : provinces)
    out.push_back(province->GetId());
}

// Replaces the whole list. Ids without a province are left out, so the result can be shorter than
// the saved list but keeps its order.
void RestoreProvinces(CList<CProvince*>& out, const std::vector<int32_t>& ids)
{
  out.RemoveAll();
  for (const int32_t id : ids)
    if (CProvince* province = ai::ProvinceById(id))
      out.Append(province);
}

CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }

template <typename List>
void SaveIds(std::vector<CID>& out, const List& units)
{
  for (const CUnit* unit : units)
    out.push_back(unit->GetId());
}

// The units of the ids that still are of the kind, in the saved order.
template <typename List, typename Cast>
void RestoreList(List& out, const std::vector<CID>& ids, Cast cast)
{
  out.RemoveAll();
  for (const CID& id : ids)
    if (CUnit* unit = FindUnit(id))
      if (auto* kind = cast(*unit))
        out.Append(kind);
}
} // namespace

// Copies the agent's working state into a new record; the flags are added to those already there
// and the lists are appended. Pointers become ids throughout, and RestoreProgress looks them up
// again.
void CAIUnit::SaveProgress(SSavedAgent& out) const
{
  out.theatre = m_TheatreId;
  out.unit = m_UnitId;
  // FRONT_KEPT is paired with true, so an agent saved from a running game always carries its
  // front. It can only be lost later, when a front part does not read.
  const std::pair<bool, uint32_t> flags[] = {
      {m_UnitOrdersChanged, FLAG_UNIT_ORDERS_CHANGED}, {m_AxisPlanned, FLAG_AXIS_PLANNED},
      {m_TargetsValid, FLAG_TARGETS_VALID},           {m_AirBasesValid, FLAG_AIR_BASES_VALID},
      {m_FullPass, FLAG_FULL_PASS},                   {m_NavalPending, FLAG_NAVAL_PENDING},
      {m_ResortUnits, FLAG_RESORT_UNITS},             {m_OpsAreaDirty, FLAG_OPS_AREA_DIRTY},
      {m_AirReorgPending, FLAG_AIR_REORG_PENDING},    {m_Ready, FLAG_READY},
      {m_Replan, FLAG_REPLAN},                        {m_Reorganise, FLAG_REORGANISE},
      {m_FrontAtWar, FLAG_FRONT_AT_WAR},              {m_FrontHostile, FLAG_FRONT_HOSTILE},
      {m_OwnFront, FLAG_OWN_FRONT},                   {true, SSavedAgent::FRONT_KEPT},
      {m_MadeForFullControl, FLAG_MADE_FOR_FULL_CONTROL}};
  for (const auto& [set, bit] : flags)
    out.flags |= set ? bit : 0;
  SaveProvinceIds(out.front[SSavedAgent::FRONT_OPS], m_OpsProvinces);
  SaveProvinceIds(out.front[SSavedAgent::FRONT_REAR], m_RearProvinces);
  SaveProvinceIds(out.front[SSavedAgent::FRONT_ENEMY_BORDER], m_EnemyBorderProvinces);
  SaveProvinceIds(out.front[SSavedAgent::FRONT_RECONNECT], m_ReconnectTargets);
  SaveProvinceIds(out.front[SSavedAgent::FRONT_CUT_OFF], m_CutOffProvinces);
  for (const COwnerArea* area : m_ProtectAreas)
    if (const CProvince* first = area != nullptr ? area->GetFirstProvince() : nullptr)
      out.protectAreas.push_back(first->GetId());
  out.closeness.assign(m_ObjectiveCloseness.begin(), m_ObjectiveCloseness.end());
  out.totalWeight = m_TotalFrontWeight;
  out.weightSpare = m_FrontWeightSpare;
  const auto save = [](const CFrontRecord& record, bool mapped)
  {
    return SSavedAgent::SRecord{record.province->GetId(), record.spare,    record.weight,  record.wanted,
                                record.assigned,          record.present, record.capacity, mapped};
  };
  // A record counts as mapped only if the lookup by its province gives this same object. Were two
  // records to share a province, only the one the lookup knows would be marked, and the restore
  // would map that one again.
  for (const std::unique_ptr<CFrontRecord>& record : m_FrontWeights)
    out.frontRecords.push_back(save(*record, FindFrontRecord(record->province->GetId()) == record.get()));
  for (const std::unique_ptr<CFrontRecord>& record : m_DefenceRecords)
    out.defenceRecords.push_back(save(*record, FindDefenceRecord(record->province->GetId()) == record.get()));
  // Only the province and the weight of a garrison record are kept; the other fields come back
  // with the values of a new record.
  for (const std::unique_ptr<CFrontRecord>& record : m_GarrisonValues)
    out.garrisonValues.emplace_back(record->province->GetId(), record->weight);
  SaveProvinceIds(out.threatened, m_ThreatenedProvinces);
  out.divisionsAbroad = m_DivisionsAbroad;
  out.hqTarget = m_HQTarget != nullptr ? m_HQTarget->GetId() : 0;
  SaveIds(out.lists[SSavedAgent::LIST_ARMIES], m_Armies);
  SaveIds(out.lists[SSavedAgent::LIST_DIVISIONS], m_Divisions);
  SaveIds(out.lists[SSavedAgent::LIST_LINE], m_LineDivisions);
  SaveIds(out.lists[SSavedAgent::LIST_SUB_HQS], m_SubHQs);
  SaveIds(out.lists[SSavedAgent::LIST_RESERVE], m_ReserveDivisions);
  SaveIds(out.lists[SSavedAgent::LIST_AIRBORNE], m_AirborneDivisions);
  for (const CNavy* fleet : m_Navies)
    out.lists[SSavedAgent::LIST_NAVIES].push_back(fleet->GetId());
  SaveIds(out.lists[SSavedAgent::LIST_TRANSPORT_NAVIES], m_TransportNavies);
  SaveIds(out.lists[SSavedAgent::LIST_AIR_UNIT_SET], m_AirUnitSet);
  SaveIds(out.lists[SSavedAgent::LIST_AIR_UNITS], m_AirUnits);
  for (const CProvince* target : m_InvasionTargets)
    out.invasionTargets.push_back(target->GetId());
  out.planState = m_PlanState;
  out.targets = m_Targets;
  // The save knows these lists only by their place, so RestoreProgress must name them in the same
  // order. Swapping two in one method alone would hand one kind of air base to another.
  const CProvinceFloatList* bases[] = {&m_AirBases, &m_StrategicAirBases, &m_MaritimeAirBases, &m_AirTransportBases};
  for (size_t list = 0; list < out.airBases.size(); ++list)
    for (const std::unique_ptr<CProvinceFloat>& entry : bases[list]->GetEntries())
      out.airBases[list].emplace_back(entry->GetProvince(), entry->GetValue());
  out.airClaims.assign(m_AirBaseClaims.begin(), m_AirBaseClaims.end());
  out.wingMoves = m_WingMoves;
  SaveProvinceIds(out.enemyFleetLocations, m_EnemyFleetLocations);
  out.enemyNavalStrength = m_EnemyNavalStrength;
  out.ownNavalStrength = m_OwnNavalStrength;
}

// The unit is taken on first, so the saved flags and lists set below have the last word over
// anything that step changes. The front comes last because it may be left out.
void CAIUnit::RestoreProgress(const SSavedAgent& saved)
{
  // The agent takes the unit only if it still exists, no other unit AI has it and this agent has
  // none yet. Otherwise the agent goes on without it, and the rest of the record is restored all
  // the same.
  if (CUnit* unit = FindUnit(saved.unit); unit != nullptr && unit->GetAIUnit() == nullptr && GetUnit() == nullptr)
  {
    // With an active plan the base class takes the unit and the running plan is adopted. The
    // class's own AssignUnit is used only where no plan is active, so m_UnitId has to be set by
    // hand here.
    if (unit->GetPlan().IsActive())
    {
      CAIAgent::AssignUnit(unit);
      m_UnitId = unit->GetId();
      AdoptPlan(*unit);
    }
    else
      AssignUnit(unit);
  }
  const auto flag = [&saved](uint32_t bit) { return (saved.flags & bit) != 0; };
  m_UnitOrdersChanged = flag(FLAG_UNIT_ORDERS_CHANGED);
  m_AxisPlanned = flag(FLAG_AXIS_PLANNED);
  m_TargetsValid = flag(FLAG_TARGETS_VALID);
  m_AirBasesValid = flag(FLAG_AIR_BASES_VALID);
  m_FullPass = flag(FLAG_FULL_PASS);
  m_NavalPending = flag(FLAG_NAVAL_PENDING);
  m_ResortUnits = flag(FLAG_RESORT_UNITS);
  m_OpsAreaDirty = flag(FLAG_OPS_AREA_DIRTY);
  m_AirReorgPending = flag(FLAG_AIR_REORG_PENDING);
  m_Ready = flag(FLAG_READY);
  m_Replan = flag(FLAG_REPLAN);
  m_Reorganise = flag(FLAG_REORGANISE);
  m_MadeForFullControl = flag(FLAG_MADE_FOR_FULL_CONTROL);
  m_DivisionsAbroad = saved.divisionsAbroad;
  m_HQTarget = ai::ProvinceById(saved.hqTarget);
  m_PlanState = saved.planState;
  m_Targets = saved.targets;
  // Same order as the array in SaveProgress; the index is all that ties a saved list to its
  // member.
  CProvinceFloatList* bases[] = {&m_AirBases, &m_StrategicAirBases, &m_MaritimeAirBases, &m_AirTransportBases};
  for (size_t list = 0; list < saved.airBases.size(); ++list)
  {
    bases[list]->Clear();
    for (const auto& [id, score] : saved.airBases[list])
      if (ai::ProvinceById(id) != nullptr)
        bases[list]->InsertAscending(id, score);
  }
  m_AirBaseClaims.clear();
  for (const auto& [id, unit] : saved.airClaims)
    m_AirBaseClaims[id] = unit;
  m_WingMoves = saved.wingMoves;
  RestoreProvinces(m_EnemyFleetLocations, saved.enemyFleetLocations);
  m_EnemyNavalStrength = saved.enemyNavalStrength;
  m_OwnNavalStrength = saved.ownNavalStrength;
  const auto army = [](CUnit& unit) { return unit.AsArmy(); };
  RestoreList(m_Armies, saved.lists[SSavedAgent::LIST_ARMIES], army);
  m_ArmyKindsVersion = 0;
  RestoreList(m_Divisions, saved.lists[SSavedAgent::LIST_DIVISIONS], army);
  RestoreList(m_LineDivisions, saved.lists[SSavedAgent::LIST_LINE], army);
  RestoreList(m_SubHQs, saved.lists[SSavedAgent::LIST_SUB_HQS], army);
  RestoreList(m_ReserveDivisions, saved.lists[SSavedAgent::LIST_RESERVE], army);
  RestoreList(m_AirborneDivisions, saved.lists[SSavedAgent::LIST_AIRBORNE], army);
  // Filled by hand because this member is cleared and filled like a standard vector, while
  // RestoreList needs RemoveAll and Append. The rule is the same: units gone or no longer a navy
  // are left out.
  m_Navies.clear();
  for (const CID& id : saved.lists[SSavedAgent::LIST_NAVIES])
    if (CUnit* unit = FindUnit(id); unit != nullptr && unit->AsNavy() != nullptr)
      m_Navies.push_back(unit->AsNavy());
  const auto fleet = [](CUnit& unit) { return unit.AsNavy(); };
  RestoreList(m_TransportNavies, saved.lists[SSavedAgent::LIST_TRANSPORT_NAVIES], fleet);
  const auto air = [](CUnit& unit) { return unit.AsAir(); };
  RestoreList(m_AirUnitSet, saved.lists[SSavedAgent::LIST_AIR_UNIT_SET], air);
  RestoreList(m_AirUnits, saved.lists[SSavedAgent::LIST_AIR_UNITS], air);
  m_InvasionTargets.RemoveAll();
  for (const int32_t id : saved.invasionTargets)
    if (CProvince* target = ai::ProvinceById(id))
      m_InvasionTargets.Append(target);
  m_GarrisonValues.clear();
  for (const auto& [id, value] : saved.garrisonValues)
    if (CProvince* province = ai::ProvinceById(id))
    {
      m_GarrisonValues.push_back(std::make_unique<CFrontRecord>());
      m_GarrisonValues.back()->province = province;
      m_GarrisonValues.back()->weight = value;
    }
  RestoreProvinces(m_ThreatenedProvinces, saved.threatened);
  // Without the flag the three front flags, the front lists and the records stay as the agent has
  // them. Everything restored above this line holds either way.
  if (!flag(SSavedAgent::FRONT_KEPT))
    return;
  // The front as the saved agent held it, though the world has moved on since it was worked out.
  m_FrontAtWar = flag(FLAG_FRONT_AT_WAR);
  m_FrontHostile = flag(FLAG_FRONT_HOSTILE);
  m_OwnFront = flag(FLAG_OWN_FRONT);
  RestoreProvinces(m_OpsProvinces, saved.front[SSavedAgent::FRONT_OPS]);
  // Called after the list is filled, so that it is given the restored provinces and not the old
  // ones.
  m_Kept->NoteOpsArea(m_OpsProvinces);
  RestoreProvinces(m_RearProvinces, saved.front[SSavedAgent::FRONT_REAR]);
  RestoreProvinces(m_EnemyBorderProvinces, saved.front[SSavedAgent::FRONT_ENEMY_BORDER]);
  NoteEnemyBorderChanged();
  RestoreProvinces(m_ReconnectTargets, saved.front[SSavedAgent::FRONT_RECONNECT]);
  RestoreProvinces(m_CutOffProvinces, saved.front[SSavedAgent::FRONT_CUT_OFF]);
  m_ProtectAreas.RemoveAll();
  // The areas may be cut differently now, so two saved provinces can lie in the same one; the
  // Contains test keeps that area from going in twice.
  for (const int32_t id : saved.protectAreas)
    if (const CProvince* first = ai::ProvinceById(id))
      if (COwnerArea* area = first->GetOwnerArea(); area != nullptr && !m_ProtectAreas.Contains(area))
        m_ProtectAreas.Append(area);
  m_ObjectiveCloseness.clear();
  for (const auto& [id, value] : saved.closeness)
    if (ai::ProvinceById(id) != nullptr)
      m_ObjectiveCloseness[id] = value;
  m_TotalFrontWeight = saved.totalWeight;
  m_FrontWeightSpare = saved.weightSpare;
  const auto restore = [](const std::vector<SSavedAgent::SRecord>& records,
                          std::vector<std::unique_ptr<CFrontRecord>>& out, CFrontRecordMap& map)
  {
    // The map holds plain pointers to the records owned by this vector, so both are emptied
    // together. The pointers set below stay good while the vector grows, because each record has
    // its own allocation and only the owning pointers move.
    out.clear();
    map.Clear();
    for (const SSavedAgent::SRecord& record : records)
    {
      CProvince* province = ai::ProvinceById(record.province);
      if (province == nullptr)
        continue;
      out.push_back(std::make_unique<CFrontRecord>(CFrontRecord{province, record.spare, record.weight, record.wanted,
                                                                record.assigned, record.present, record.capacity}));
      // A record that was not mapped when saved is kept in the list but stays out of the lookup,
      // just as the agent had it.
      if (record.mapped)
        map.Set(record.province, out.back().get());
    }
  };
  m_FrontNeighbours.Forget();
  restore(saved.frontRecords, m_FrontWeights, m_FrontRecords);
  restore(saved.defenceRecords, m_DefenceRecords, m_DefenceMap);
}
