/*
 * Adds, alters and removes theatres through commands that name their target by id or carry a
 * theatre of their own. A carried theatre stays out of the id registry and the provinces until
 * Execute hands it over or moves its contents into a registered one. Copies of a command get their
 * own theatre by a round trip through the binary script form. Each Execute runs IsValid first and
 * relies on it for the pointers it then uses without a test.
 */
#include "commands/theatrecommands.h"

#include "ai/aistrategy.h"
#include "commands/commandshape.h"
#include "country/country.h"
#include "files/memoryfile.h"
#include "map/theatre.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "types/idtypes.h"

namespace
{
// The mark is set before anything is read into the theatre, so reading cannot mark provinces.
std::unique_ptr<CTheatre> MakeCarriedTheatre()
{
  auto theatre = std::make_unique<CTheatre>();
  theatre->SetCarried(true);
  return theatre;
}

// A theatre cannot be copied (its registry entry names one object): the copy reads back what the original writes,
// as a receiving machine would.
std::unique_ptr<CTheatre> CopyCarriedTheatre(const CTheatre& theatre)
{
  // The inner block ends the writer and its file before the same bytes are opened for reading.
  CByteBlob bytes;
  {
    MemoryFile file(&bytes, true, FileStream::TYPE_BINARY, false);
    ScriptWriter writer(&file, false);
    writer.WriteMember(KEYWORD_THEATRE, theatre);
  }
  std::unique_ptr<CTheatre> copy = MakeCarriedTheatre();
  MemoryFile file(&bytes, false, FileStream::TYPE_BINARY, false);
  BinaryLexer lexer(&file, false);
  ScriptReader reader(&lexer, CString("theatre"), false);
  // This steps onto the "theatre" key, after which the object itself is read. If there is no
  // token, the result is an empty carried theatre, not null.
  if (reader.NextToken())
    reader.ReadObject(*copy);
  return copy;
}

// The id may come from a stream and name an object of another kind; the cast turns that into null
// as well.
CTheatre* FindTheatre(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CTheatre*>(IdRegistry::Find(id)); }

CCountry* FindCountry(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }
} // namespace

// --- Adding ---

CAddTheatreCommand::CAddTheatreCommand() : CCommand(KEYWORD_ADD_THEATRE_COMMAND, false, 0, 0) {}

// A null theatre is accepted here and refused later by IsValid.
CAddTheatreCommand::CAddTheatreCommand(const CCountryTag& country, std::unique_ptr<CTheatre> theatre)
    : CCommand(KEYWORD_ADD_THEATRE_COMMAND, false, 0, 0), m_Country(country), m_Theatre(std::move(theatre))
{
  if (m_Theatre != nullptr)
    m_Theatre->SetCarried(true);
}

// The unique pointer rules out an implicit copy, so the theatre is duplicated by hand.
CAddTheatreCommand::CAddTheatreCommand(const CAddTheatreCommand& other)
    : CCommand(other), m_Country(other.m_Country),
      m_Theatre(other.m_Theatre != nullptr ? CopyCarriedTheatre(*other.m_Theatre) : nullptr)
{
}

// Defined here because the header only declares CTheatre, and the unique pointer needs the whole
// type to delete it.
CAddTheatreCommand::~CAddTheatreCommand() = default;

int32_t CAddTheatreCommand::GetType() const { return KEYWORD_ADD_THEATRE_COMMAND; }

std::unique_ptr<CCommand> CAddTheatreCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CAddTheatreCommand::IsValid() const
{
  // The theatre is also null after a successful Execute, so running the same command again does
  // nothing.
  if (m_Theatre == nullptr || IsRebelTag(m_Country) || FindCountry(m_Country) == nullptr)
    return false;
  // An id another object holds would take that object's registry entry.
  const CID& id = m_Theatre->GetId();
  if (id.GetNumber() == 0 || id.GetType() != THEATRE_ID_TYPE || IdRegistry::Find(id) != nullptr)
    return false;
  return IsSentForCountry(*this, m_Country);
}

void CAddTheatreCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = FindCountry(m_Country);
  // Ownership leaves the command only after every check has passed; from here the country's list
  // is to receive the pointer.
  CTheatre* theatre = m_Theatre.release();
  theatre->SetCountry(m_Country);
  // Until now the id was only a value inside the theatre, which is why IsValid could demand that
  // the registry knows nothing under it.
  theatre->RegisterId(theatre->GetId());
  theatre->SetCarried(false);
  // The carried mark has to be cleared first, since a carried theatre marks no province.
  theatre->RebuildProvinces();
  country->GetAIStrategy().GetTheatres().Append(theatre);
}

void CAddTheatreCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  // Without a theatre the key is left out, and a receiver that finds none refuses the command.
  if (m_Theatre != nullptr)
    writer.WriteMember(KEYWORD_THEATRE, *m_Theatre);
  CCommand::WriteMembers(writer);
}

void CAddTheatreCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); break;
  case KEYWORD_THEATRE:
    m_Theatre = MakeCarriedTheatre();
    reader.ReadObject(*m_Theatre);
    break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- Altering ---

CAlterTheatreCommand::CAlterTheatreCommand()
    : CCommand(KEYWORD_ALTER_THEATRE_COMMAND, false, 0, 0), m_Contents(MakeCarriedTheatre())
{
}

// The contents are copied, so the caller keeps its theatre unchanged.
CAlterTheatreCommand::CAlterTheatreCommand(const CID& id, const CTheatre& contents)
    : CCommand(KEYWORD_ALTER_THEATRE_COMMAND, false, 0, 0), m_Id(id), m_Contents(CopyCarriedTheatre(contents))
{
}

// No null test is needed: every constructor and ReadMember leave a theatre in m_Contents.
CAlterTheatreCommand::CAlterTheatreCommand(const CAlterTheatreCommand& other)
    : CCommand(other), m_Id(other.m_Id), m_Contents(CopyCarriedTheatre(*other.m_Contents))
{
}

CAlterTheatreCommand::~CAlterTheatreCommand() = default;

int32_t CAlterTheatreCommand::GetType() const { return KEYWORD_ALTER_THEATRE_COMMAND; }

std::unique_ptr<CCommand> CAlterTheatreCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CAlterTheatreCommand::IsValid() const
{
  const CTheatre* theatre = FindTheatre(m_Id);
  // The country comes from the registered theatre, not from the carried one, so the sender cannot
  // choose whom the check is made for.
  return theatre != nullptr && IsSentForCountry(*this, theatre->GetCountry());
}

void CAlterTheatreCommand::Execute()
{
  if (!IsValid())
    return;
  CTheatre* theatre = FindTheatre(m_Id);
  // This empties the carried theatre while IsValid would still pass, so one command object is good
  // for one run.
  theatre->TakeContentsOf(*m_Contents);
  theatre->RebuildProvinces();
}

void CAlterTheatreCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  writer.WriteMember(KEYWORD_THEATRE, *m_Contents);
  CCommand::WriteMembers(writer);
}

void CAlterTheatreCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadId(m_Id); break;
  case KEYWORD_THEATRE:
    // A fresh theatre keeps a repeated key from mixing two contents.
    m_Contents = MakeCarriedTheatre();
    reader.ReadObject(*m_Contents);
    break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- Removing ---

CRemoveTheatreCommand::CRemoveTheatreCommand(const CCountryTag& country, const CID& id)
    : CCommand(KEYWORD_REMOVE_THEATRE_COMMAND, false, 0, 0), m_Id(id), m_Country(country)
{
}

int32_t CRemoveTheatreCommand::GetType() const { return KEYWORD_REMOVE_THEATRE_COMMAND; }

std::unique_ptr<CCommand> CRemoveTheatreCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CRemoveTheatreCommand::IsValid() const
{
  CCountry* country = FindCountry(m_Country);
  CTheatre* theatre = FindTheatre(m_Id);
  // Finding the theatre by id is not enough: it must stand in this country's own list, so another
  // country's theatre is refused.
  return country != nullptr && !IsRebelTag(m_Country) && theatre != nullptr &&
         country->GetAIStrategy().GetTheatres().Contains(theatre) && IsSentForCountry(*this, m_Country);
}

void CRemoveTheatreCommand::Execute()
{
  if (!IsValid())
    return;
  CTheatre* theatre = FindTheatre(m_Id);
  // The list lets go first and the object is deleted last, because the provinces are cleared
  // through the theatre itself.
  FindCountry(m_Country)->GetAIStrategy().GetTheatres().Remove(theatre);
  // Provinces name their theatre by id: none keeps naming the one that goes.
  theatre->ForgetAllProvinces();
  delete theatre;
}

void CRemoveTheatreCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  CCommand::WriteMembers(writer);
}

void CRemoveTheatreCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // The id is only stored here; IsValid and Execute look up what it names when they run.
  case KEYWORD_ID: reader.ReadId(m_Id); break;
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}
