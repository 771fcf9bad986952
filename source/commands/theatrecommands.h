// The commands that give a country a theatre, replace a theatre's contents by those of one carried along, and
// take a theatre away. Each writes its own members first, then the base members. A carried theatre marks no
// province while it travels.
#pragma once

#include "net/command.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CTheatre;

class CAddTheatreCommand : public CCommand
{
public:
  CAddTheatreCommand();
  // The theatre becomes the command's: carried until it is handed to the country.
  CAddTheatreCommand(const CCountryTag& country, std::unique_ptr<CTheatre> theatre);
  CAddTheatreCommand(const CAddTheatreCommand& other);
  ~CAddTheatreCommand() override;
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  // A copy of the theatre goes with the clone: no theatre is owned twice.
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A theatre under an id no object holds, for a country of the game other than the rebels, sent for it.
  bool IsValid() const override;
  // The theatre, of the country now, enters the registry and the end of the country's theatres, its provinces
  // marked and its areas gathered.
  void Execute() override;
  // "country", "theatre".
  void WriteMembers(ScriptWriter& writer) const override;
  // "theatre" reads a fresh theatre, whatever was held before.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  // Null once handed to the country.
  const CTheatre* GetTheatre() const { return m_Theatre.get(); }

private:
  CCountryTag m_Country;
  std::unique_ptr<CTheatre> m_Theatre;
};

class CAlterTheatreCommand : public CCommand
{
public:
  CAlterTheatreCommand();
  CAlterTheatreCommand(const CID& id, const CTheatre& contents);
  CAlterTheatreCommand(const CAlterTheatreCommand& other);
  ~CAlterTheatreCommand() override;
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The id names a theatre, sent for that theatre's country.
  bool IsValid() const override;
  // The named theatre takes the carried one's contents and keeps its id, name, country and unit; the carried one
  // is left empty.
  void Execute() override;
  // "id", "theatre".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CID& GetTheatreId() const { return m_Id; }
  const CTheatre& GetContents() const { return *m_Contents; }

private:
  CID m_Id;
  std::unique_ptr<CTheatre> m_Contents;
};

class CRemoveTheatreCommand : public CCommand
{
public:
  CRemoveTheatreCommand() : CRemoveTheatreCommand(CCountryTag(), CID()) {}
  CRemoveTheatreCommand(const CCountryTag& country, const CID& id);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The id names a theatre in the country's list, the country is not the rebels, sent for it.
  bool IsValid() const override;
  // The theatre leaves the country's list, its provinces lose its id, and it is destroyed.
  void Execute() override;
  // "id", "country".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  const CID& GetTheatreId() const { return m_Id; }

private:
  CID m_Id;
  CCountryTag m_Country;
};
