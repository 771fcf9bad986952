/*
 * Keeps the relations between countries as owned raw pointers in a list, beside the dated history
 * and the proposals awaiting an answer. A list node flagged removed no longer owns its relation,
 * so the walks here skip it. Loading turns a keyword into an empty relation with MakeRelation,
 * lets it read its own block, checks its two parties, registers it and only then links it to the
 * countries' statuses. Open proposals are saved and read through a small helper block.
 */
#include "diplomacy/diplomacy.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/traderoute.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <vector>

// The keywords must match what GetRelationType returns, because WriteMembers saves each relation
// under that value. For a kind without a case here ReadMember logs an error and makes no relation.
std::unique_ptr<CRelation> CDiplomacy::MakeRelation(int32_t key)
{
  switch (key)
  {
  case KEYWORD_TRADE: return std::make_unique<CTradeRoute>();
  case KEYWORD_ALLIANCE: return std::make_unique<CAlliance>();
  case KEYWORD_GUARANTEE: return std::make_unique<CGuarantee>(false);
  case KEYWORD_VASSAL: return std::make_unique<CVassal>();
  case KEYWORD_CASUS_BELLI: return std::make_unique<CCasusBelli>();
  case KEYWORD_INFLUENCE: return std::make_unique<CInfluence>();
  case KEYWORD_NAP: return std::make_unique<CNap>();
  case KEYWORD_ALIGN: return std::make_unique<CAlign>();
  case KEYWORD_EMBARGO: return std::make_unique<CEmbargo>();
  case KEYWORD_RECOGNITION: return std::make_unique<CRecognise>();
  case KEYWORD_DEFEND: return std::make_unique<CDefend>();
  default: return nullptr;
  }
}

CDiplomacy::CDiplomacy() = default;
// The list holds plain pointers, so its relations must be deleted explicitly; the other members
// would clean up after themselves.
CDiplomacy::~CDiplomacy() { Reset(); }

namespace
{
// Direction counts: a proposal from A to B and one from B to A differ, and both can be open at
// once.
bool IsSameProposal(const CDiplomaticAction& proposal, int32_t kind, const CCountryTag& actor,
                    const CCountryTag& recipient)
{
  return proposal.GetKindKeyword() == kind && proposal.GetActor().GetIndex() == actor.GetIndex() &&
         proposal.GetRecipient().GetIndex() == recipient.GetIndex();
}
// The "open_proposals" block: each proposal under its kind keyword.
class COpenProposalsBlock : public CPersistent
{
public:
  explicit COpenProposalsBlock(CDiplomacy& diplomacy) : m_Diplomacy(diplomacy) {}

  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const std::unique_ptr<CDiplomaticAction>& proposal : m_Diplomacy.GetOpenProposals())
      writer.WriteMember(proposal->GetKindKeyword(), *proposal);
  }

  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (!IsDiplomaticActionKeyword(key))
    {
      KLOG(LOG_ERROR) << "Unknown diplomatic action in open proposals in savegame <"
                      << reader.GetKeyToken().GetString().GetCharPtr() << ">" << std::endl;
      CPersistent::ReadMember(reader, key);
      return;
    }
    std::unique_ptr<CDiplomaticAction> proposal(DiplomaticActionFactory(key));
    reader.ReadObject(*proposal);
    // Going through AddOpenProposal means that of two saved blocks with the same kind, actor and
    // recipient the later one stays.
    m_Diplomacy.AddOpenProposal(std::move(proposal));
  }

private:
  CDiplomacy& m_Diplomacy;
};
} // namespace

void CDiplomacy::AddOpenProposal(std::unique_ptr<CDiplomaticAction> proposal)
{
  if (proposal == nullptr)
    return;
  // The older proposal goes before the new one is stored; in the other order the erase would match
  // the new one too.
  RemoveOpenProposal(proposal->GetKindKeyword(), proposal->GetActor(), proposal->GetRecipient());
  m_OpenProposals.push_back(std::move(proposal));
}

const CDiplomaticAction* CDiplomacy::FindOpenProposal(int32_t kind, const CCountryTag& actor,
                                                      const CCountryTag& recipient) const
{
  for (const std::unique_ptr<CDiplomaticAction>& proposal : m_OpenProposals)
    if (IsSameProposal(*proposal, kind, actor, recipient))
      return proposal.get();
  return nullptr;
}

void CDiplomacy::RemoveOpenProposal(int32_t kind, const CCountryTag& actor, const CCountryTag& recipient)
{
  // The tags are read throughout the erase, which destroys matches as it goes, so they must not be
  // references into a stored proposal.
  std::erase_if(m_OpenProposals, [&](const std::unique_ptr<CDiplomaticAction>& proposal)
                { return IsSameProposal(*proposal, kind, actor, recipient); });
}

void CDiplomacy::AddRelation(std::unique_ptr<CRelation> relation)
{
  if (relation != nullptr)
    m_Relations.Append(relation.release());
}

std::unique_ptr<CRelation> CDiplomacy::RemoveRelation(CRelation* relation)
{
  if (relation == nullptr)
    return nullptr;
  // A node flagged during a walk has already handed its relation back.
  for (CList<CRelation*>::Node* node = m_Relations.GetHead(); node != nullptr; node = node->next)
    if (node->value == relation && !node->removed)
    {
      m_Relations.RemoveAt(node);
      return std::unique_ptr<CRelation>(relation);
    }
  return nullptr;
}

void CDiplomacy::EndRelation(CRelation* relation)
{
  if (relation == nullptr)
    return;
  // Held until the function ends, so that Revoke runs on a live object the register no longer
  // lists; null, destroying nothing, when the register never had it.
  const std::unique_ptr<CRelation> held = RemoveRelation(relation);
  relation->Revoke();
}

void CDiplomacy::AddHistoryEntry(std::unique_ptr<CHistoryEntry> entry, const CTorDate& date)
{
  if (entry == nullptr)
    return;
  entry->SetDate(date);
  m_History.AddEntry(std::move(entry));
}

void CDiplomacy::Reset()
{
  // The pointers are collected and the list emptied before the first delete, so no node is left
  // pointing at a destroyed relation. Flagged nodes are left out because their relation has
  // another owner, and deleting it here would free it twice.
  std::vector<CRelation*> owned;
  for (CList<CRelation*>::Node* node = m_Relations.GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      owned.push_back(node->value);
  m_Relations.RemoveAll();
  for (CRelation* relation : owned)
    delete relation;
  m_History.Clear();
  m_OpenProposals.clear();
}

void CDiplomacy::WriteMembers(ScriptWriter& writer) const
{
  for (const CList<CRelation*>::Node* node = m_Relations.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && !node->value->IsCancelled())
      writer.WriteMember(node->value->GetRelationType(), *node->value);
  // The const_cast lets one helper class serve both reading and writing; its WriteMembers changes
  // nothing in the register.
  if (!m_OpenProposals.empty())
    writer.WriteMember(KEYWORD_OPEN_PROPOSALS, COpenProposalsBlock(const_cast<CDiplomacy&>(*this)));
}

void CDiplomacy::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_HISTORY)
  {
    reader.ReadObject(m_History);
    return;
  }
  if (key == KEYWORD_OPEN_PROPOSALS)
  {
    COpenProposalsBlock block(*this);
    reader.ReadObject(block);
    return;
  }
  std::unique_ptr<CRelation> relation = MakeRelation(key);
  if (relation == nullptr)
  {
    KLOG(LOG_ERROR) << "Unknown tag in diplomacy field in savegame <" << reader.GetKeyToken().GetString().GetCharPtr()
                    << ">" << std::endl;
    CPersistent::ReadMember(reader, key);
    return;
  }
  // Taken before the block is read, because reading moves the reader past the place the error
  // below has to name.
  const CString keyText = reader.GetKeyToken().GetString();
  const int32_t line = reader.GetLine();
  reader.ReadObject(*relation);
  const CCountryTag& first = relation->GetFirst();
  const CCountryTag& second = relation->GetSecond();
  if (first.IsNull() || second.IsNull() || first == second)
  {
    // Saves arrive from peers: a relation of a country with itself or with no country takes no effect.
    KLOG(LOG_ERROR) << "Malformed relation in diplomacy field in savegame <" << keyText.GetCharPtr() << "> file: "
                    << reader.GetFileName().GetCharPtr() << " line: " << line << std::endl;
    return;
  }
  // The move empties relation, so held keeps the address. The references first and second stay
  // valid, since the object they belong to lives on in the register.
  CRelation* held = relation.get();
  AddRelation(std::move(relation));
  if (key == KEYWORD_DEFEND)
  {
    // A pledge's wars came back with the save: only its flags are set again, not declared anew.
    first.GetCountry()->GetRelation(second).SetDefending(true);
    second.GetCountry()->GetRelation(first).SetDefended(true);
  }
  else if (key != KEYWORD_RECOGNITION)
    held->Restore();
}
