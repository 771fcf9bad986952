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

// The block between two memos of the thread, with the last stamp given; whether the block's slots of that stamp
// are a kept memo's answers, how many, and what they were found under.
struct CReachMemo::SShelf
{
  std::vector<SSlot> slots;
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
  m_Slots = std::move(shelf.slots);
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
  shelf.slots = std::move(m_Slots);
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
    m_Slots.assign(m_Slots.size(), SSlot());
    shelf.stamp = 1;
  }
  m_Stamp = shelf.stamp;
  m_Used = 0;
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

size_t CReachMemo::SQuestionHash::operator()(const SQuestion& question) const
{
  uint64_t bits = reinterpret_cast<uintptr_t>(question.start) * 0x9E3779B97F4A7C15ull;
  bits ^= reinterpret_cast<uintptr_t>(question.target) + 0x7F4A7C159E3779B9ull + (bits << 6) + (bits >> 2);
  bits ^= static_cast<uint64_t>(static_cast<uint32_t>(question.asker)) << 1 | (question.safe ? 1u : 0u);
  return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull >> 16);
}

const bool* CReachMemo::Find(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe)
{
  // A kept memo's answers outlive its pass: one that changed the game after all would drop them.
  if (m_Kept && CountersMoved())
    Restart();
  if (m_Slots.empty())
    return nullptr;
  const SQuestion question{asker, safe, start, target};
  const size_t mask = m_Slots.size() - 1;
  for (size_t at = SQuestionHash()(question) & mask;; at = (at + 1) & mask)
  {
    const SSlot& slot = m_Slots[at];
    if (slot.stamp != m_Stamp)
      return nullptr;
    if (slot.question == question)
      return &slot.answer;
  }
}

void CReachMemo::Note(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe, bool reachable)
{
  if (m_Kept && CountersMoved())
    Restart();
  Insert({asker, safe, start, target}, reachable);
}

void CReachMemo::Insert(const SQuestion& question, bool reachable)
{
  if ((m_Used + 1) * 2 > m_Slots.size())
  {
    std::vector<SSlot> old = std::move(m_Slots);
    m_Slots.assign(std::max<size_t>(64, old.size() * 2), SSlot());
    m_Used = 0;
    for (const SSlot& slot : old)
      if (slot.stamp == m_Stamp)
        Insert(slot.question, slot.answer);
  }
  const size_t mask = m_Slots.size() - 1;
  for (size_t at = SQuestionHash()(question) & mask;; at = (at + 1) & mask)
  {
    SSlot& slot = m_Slots[at];
    if (slot.stamp != m_Stamp)
    {
      slot = {question, reachable, m_Stamp};
      ++m_Used;
      return;
    }
    if (slot.question == question)
    {
      slot.answer = reachable;
      return;
    }
  }
}
