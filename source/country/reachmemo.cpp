#include "country/reachmemo.h"

#include "country/country.h"
#include "diplomacy/relationflags.h"
#include "diplomacy/relationties.h"
#include "map/areapath.h"

#include <algorithm>

namespace
{
thread_local CReachMemo* t_Active = nullptr;
}

// The blocks between two memos of the thread, with the last stamp given; whether the rows of that stamp are a
// kept memo's answers, how many, and what they were found under.
struct CReachMemo::SShelf
{
  std::vector<SRow> rows;
  std::vector<SChunk> chunks;
  uint32_t stamp = 0;
  bool kept = false;
  size_t keptUsed = 0;
  SInputs inputs;
  // The standings read for a comparison, kept for their room.
  Standings read;
};

CReachMemo::SShelf& CReachMemo::GetShelf()
{
  static thread_local SShelf shelf;
  return shelf;
}

namespace
{
template <typename Standings> void ReadStandings(Standings& standings)
{
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  standings.resize(static_cast<size_t>(table.GetCountryCount()));
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
  {
    const CCountry* country = table.GetCountry(index);
    standings[static_cast<size_t>(index)] = {country->GetOverlord().GetIndex(), country->GetFaction()};
  }
}
} // namespace

CReachMemo::CReachMemo(EKeep keep)
{
  if (t_Active != nullptr)
    return;
  t_Active = this;
  m_InForce = true;
  m_Kept = keep == KEPT;
  SShelf& shelf = GetShelf();
  m_Rows = std::move(shelf.rows);
  m_Chunks = std::move(shelf.chunks);
  if (m_Kept && shelf.kept && CountersHold(shelf.inputs))
  {
    ReadStandings(shelf.read);
    if (shelf.read == shelf.inputs.standings)
    {
      m_Stamp = shelf.stamp;
      m_Used = shelf.keptUsed;
      m_Serial = shelf.inputs.serial;
      m_FlagsCount = shelf.inputs.flagsCount;
      m_TiesCount = shelf.inputs.tiesCount;
      return;
    }
  }
  shelf.kept = false;
  if (m_Kept)
    Restart();
  else
    TakeStamp();
}

CReachMemo::~CReachMemo()
{
  if (!m_InForce)
    return;
  t_Active = nullptr;
  SShelf& shelf = GetShelf();
  shelf.rows = std::move(m_Rows);
  shelf.chunks = std::move(m_Chunks);
  shelf.kept = m_Kept;
  shelf.keptUsed = m_Used;
}

CReachMemo* CReachMemo::GetActive() { return t_Active; }

void CReachMemo::TakeStamp()
{
  SShelf& shelf = GetShelf();
  if (++shelf.stamp == 0)
  {
    // Every stamp was given: the oldest would read as this memo's.
    m_Rows.assign(m_Rows.size(), SRow());
    shelf.stamp = 1;
  }
  m_Stamp = shelf.stamp;
  m_Used = 0;
  m_Chunks.clear();
}

bool CReachMemo::CountersHold(const SInputs& inputs)
{
  return inputs.serial == GetAreaSearchSerial() && inputs.flagsCount == CRelationFlags::GetChangeCount() &&
         inputs.tiesCount == CRelationTies::GetChangeCount();
}

void CReachMemo::Restart()
{
  TakeStamp();
  SInputs& inputs = GetShelf().inputs;
  inputs.serial = GetAreaSearchSerial();
  inputs.flagsCount = CRelationFlags::GetChangeCount();
  inputs.tiesCount = CRelationTies::GetChangeCount();
  ReadStandings(inputs.standings);
  m_Serial = inputs.serial;
  m_FlagsCount = inputs.flagsCount;
  m_TiesCount = inputs.tiesCount;
}

bool CReachMemo::CountersMoved() const
{
  return m_Serial != GetAreaSearchSerial() || m_FlagsCount != CRelationFlags::GetChangeCount() ||
         m_TiesCount != CRelationTies::GetChangeCount();
}

size_t CReachMemo::HashRow(int32_t asker, const COwnerArea* start, bool safe)
{
  uint64_t bits = reinterpret_cast<uintptr_t>(start) * 0x9E3779B97F4A7C15ull;
  bits ^= static_cast<uint64_t>(static_cast<uint32_t>(asker)) << 1 | (safe ? 1u : 0u);
  return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull >> 16);
}

const CReachMemo::SRow* CReachMemo::FindRow(int32_t asker, const COwnerArea* start, bool safe) const
{
  if (m_Rows.empty())
    return nullptr;
  const size_t mask = m_Rows.size() - 1;
  for (size_t at = HashRow(asker, start, safe) & mask;; at = (at + 1) & mask)
  {
    const SRow& row = m_Rows[at];
    if (row.stamp != m_Stamp)
      return nullptr;
    if (row.start == start && row.asker == asker && row.safe == safe)
      return &row;
  }
}

CReachMemo::SRow& CReachMemo::TakeRow(int32_t asker, const COwnerArea* start, bool safe)
{
  if ((m_Used + 1) * 2 > m_Rows.size())
  {
    // The rows move; their chunks stay where they are.
    std::vector<SRow> old = std::move(m_Rows);
    m_Rows.assign(std::max<size_t>(32, old.size() * 2), SRow());
    const size_t mask = m_Rows.size() - 1;
    for (const SRow& row : old)
      if (row.stamp == m_Stamp)
        for (size_t at = HashRow(row.asker, row.start, row.safe) & mask;; at = (at + 1) & mask)
          if (m_Rows[at].stamp != m_Stamp)
          {
            m_Rows[at] = row;
            break;
          }
  }
  const size_t mask = m_Rows.size() - 1;
  for (size_t at = HashRow(asker, start, safe) & mask;; at = (at + 1) & mask)
  {
    SRow& row = m_Rows[at];
    if (row.stamp != m_Stamp)
    {
      row = SRow();
      row.start = start;
      row.stamp = m_Stamp;
      row.asker = asker;
      row.safe = safe;
      ++m_Used;
      return row;
    }
    if (row.start == start && row.asker == asker && row.safe == safe)
      return row;
  }
}

namespace
{
// The target's answer among the first count of the targets, or null.
template <size_t Size>
const bool* AnswerAmong(const COwnerArea* const (&targets)[Size], const bool (&answers)[Size], uint8_t count,
                        const COwnerArea* target)
{
  for (size_t at = 0; at < count; ++at)
    if (targets[at] == target)
      return &answers[at];
  return nullptr;
}

// Sets the answer of target among the first count, or appends it while there is room; false when full without it.
template <size_t Size>
bool NoteAmong(const COwnerArea* (&targets)[Size], bool (&answers)[Size], uint8_t& count, const COwnerArea* target,
               bool reachable)
{
  if (const bool* known = AnswerAmong(targets, answers, count, target))
  {
    answers[known - answers] = reachable;
    return true;
  }
  if (count == Size)
    return false;
  targets[count] = target;
  answers[count] = reachable;
  ++count;
  return true;
}
} // namespace

const bool* CReachMemo::Find(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe)
{
  // A kept memo's answers outlive its pass: one that changed the game after all would drop them.
  if (m_Kept && CountersMoved())
    Restart();
  const SRow* row = FindRow(asker, start, safe);
  if (row == nullptr)
    return nullptr;
  if (const bool* known = AnswerAmong(row->targets, row->answers, row->count, target))
    return known;
  for (uint32_t more = row->more; more != 0;)
  {
    const SChunk& chunk = m_Chunks[more - 1];
    if (const bool* known = AnswerAmong(chunk.targets, chunk.answers, chunk.count, target))
      return known;
    more = chunk.more;
  }
  return nullptr;
}

void CReachMemo::Note(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe, bool reachable)
{
  if (m_Kept && CountersMoved())
    Restart();
  SRow& row = TakeRow(asker, start, safe);
  if (NoteAmong(row.targets, row.answers, row.count, target, reachable))
    return;
  // The last chunk of the row met (1 + its place, 0 for the row itself): the pool may move when a chunk is added.
  uint32_t last = 0;
  for (uint32_t more = row.more; more != 0; more = m_Chunks[more - 1].more)
  {
    SChunk& chunk = m_Chunks[more - 1];
    if (NoteAmong(chunk.targets, chunk.answers, chunk.count, target, reachable))
      return;
    last = more;
  }
  const auto place = static_cast<uint32_t>(m_Chunks.size()) + 1;
  SChunk& chunk = m_Chunks.emplace_back();
  chunk.targets[0] = target;
  chunk.answers[0] = reachable;
  chunk.count = 1;
  (last == 0 ? row.more : m_Chunks[last - 1].more) = place;
}
