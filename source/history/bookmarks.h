// CBookmark: a ready-made start of a new game (name, description, start date, picture, suggested countries),
// read from "bookmarks.txt" into the program-wide bookmark list and carried whole by the select-bookmark
// command.
#pragma once

#include "core/date.h"
#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

class ScriptReader;
class ScriptWriter;

class CBookmark : public CPersistent
{
public:
  // Empty texts and countries; the current game date when a game state exists.
  CBookmark();

  // The localised texts of the name and description keys; an empty key has no look-up.
  const CString& GetName() const { return m_DisplayName; }
  const CString& GetDescription() const { return m_DisplayDescription; }
  const CString& GetNameKey() const { return m_NameKey; }
  const CString& GetDescriptionKey() const { return m_DescriptionKey; }
  const CString& GetIcon() const { return m_Icon; }
  const CTorDate& GetDate() const { return m_Date; }
  // In file order; only tags of the country table, and a tag named twice is there twice.
  const CList<CCountryTag>& GetCountries() const { return m_Countries; }
  // A "date" that names no day of the calendar was read; the date stayed as it was.
  bool HasBadDate() const { return m_BadDate; }

  // "name" and "desc" with their keys, "date" and every "country"; the icon is not written.
  void WriteMembers(ScriptWriter& writer) const override;
  // An unknown country is logged with the bookmark's name and the line, and skipped; so is a bad date.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_DisplayName;
  CString m_DisplayDescription;
  CString m_NameKey;
  CString m_DescriptionKey;
  CString m_Icon;
  CList<CCountryTag> m_Countries;
  CTorDate m_Date;
  bool m_BadDate = false;
};

// Empties the list and reads blocks ("word = { members }") into it up to the end of the input. A block that
// is not one, or input cut off inside a block, ends the reading with "Failed to read bookmarkfile." and the
// place; the bookmarks before it stay. A bookmark with a bad date is dropped and the reading goes on.
void ReadBookmarkFile(CList<CBookmark>& list, ScriptReader& reader);
// The program-wide list, made empty on first use.
CList<CBookmark>& GetBookmarkList();
// Empties and frees the list (application teardown).
void DeleteBookmarkList();
