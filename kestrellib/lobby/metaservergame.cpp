/*
 * Holds one lobby game's data, converts its type, status and date to and from text, and reads and
 * writes it as script members. Both written forms go through WriteMembersWith and differ only in
 * the password handed to it. Dates travel as text, so ReadMember and WriteMembersWith rely on the
 * parse and format functions agreeing on the separators. The creator-left flag is not written, so
 * a newly made game that is read from a script starts with it false.
 */
#include "lobby/metaservergame.h"

#include "lobby/lobbyformats.h"
#include "lobby/metaserveruser.h"
#include "script/keywords.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace
{
// The index is the status code, so the order has to follow EStatus; both status lookups depend on
// it.
constexpr std::array<const char*, 6> STATUS_NAMES = {"NEW",    "RUNNING",     "FINNISHED",
                                                     "SAVED", "SAVED_LOBBY", "PUBL_SAVED_LOBBY"};

// The leading decimal number of the piece, 0 without one.
int32_t LeadingNumber(std::string_view piece)
{
  int64_t value = 0;
  for (char c : piece)
  {
    if (c < '0' || c > '9')
      break;
    // Capped at every digit, so the 64-bit product cannot overflow however long the piece is:
    // "99999999999" ends as 2147483647. A sign is no digit, so "-5" gives 0.
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(value);
}

// The piece up to the separator, which is consumed; the rest of the text when there is none.
std::string_view TakePiece(std::string_view& text, char separator)
{
  const size_t end = text.find(separator);
  std::string_view piece = text.substr(0, end);
  // Without a separator the rest becomes empty, so later calls get empty pieces, which
  // LeadingNumber turns into 0.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return piece;
}
} // namespace

CString FormatLobbyDateTime(const CLobbyDateTime& value)
{
  // Five numbers of at most 11 characters, four separators and the terminating zero make 60, so no
  // value is cut off.
  char text[64];
  std::snprintf(text, sizeof(text), "%d-%02d-%02d %02d:%02d", value.year, value.month, value.day, value.hour,
                value.minute);
  return CString(text);
}

CLobbyDateTime ParseLobbyDateTime(const CString& text)
{
  std::string_view rest(text.GetCharPtr(), static_cast<size_t>(text.GetLength()));
  CLobbyDateTime result;
  // The order of the calls matters, as each one consumes its piece from the rest. "2009-03-07
  // 09:05" gives 2009, 3, 7, 9 and 5; "2009-03" gives 2009 and 3, then zeros.
  result.year = LeadingNumber(TakePiece(rest, '-'));
  result.month = LeadingNumber(TakePiece(rest, '-'));
  result.day = LeadingNumber(TakePiece(rest, ' '));
  result.hour = LeadingNumber(TakePiece(rest, ':'));
  result.minute = LeadingNumber(TakePiece(rest, ':'));
  return result;
}

CLobbyDateTime GetLobbyDateTime()
{
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  // The C library counts years from 1900 and months from 0: 109 and 2 become 2009 and 3.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

CMetaserverGame::CMetaserverGame(int32_t type, uint32_t address, int32_t port, const CString& name,
                                 const CString& creator, bool ladder, const CString& password,
                                 const CLobbyDateTime& dateTime)
    : m_Type(type), m_Address(address), m_Port(port), m_Name(name), m_Creator(creator), m_Ladder(ladder),
      m_Password(password), m_DateTime(dateTime)
{
}

// Written out because the game data is held by a unique_ptr and has to be cloned, and because the
// players are left behind. A new member must be added to this list, or copies silently get its
// default.
CMetaserverGame::CMetaserverGame(const CMetaserverGame& other)
    : CPersistent(other),
      m_GameData(other.m_GameData ? std::make_unique<CByteBlob>(*other.m_GameData) : nullptr),
      m_Type(other.m_Type), m_Status(other.m_Status), m_Address(other.m_Address), m_Port(other.m_Port),
      m_Name(other.m_Name), m_Creator(other.m_Creator), m_CreatorLeft(other.m_CreatorLeft),
      m_Identity(other.m_Identity), m_Ladder(other.m_Ladder), m_Password(other.m_Password),
      m_DateTime(other.m_DateTime)
{
}

void CMetaserverGame::RemovePlayer(const CMetaserverUser& user)
{
  if (user.GetName() == m_Creator)
    m_CreatorLeft = true;
  RemovePlayer(user.GetName());
}

void CMetaserverGame::RemovePlayer(const CString& name)
{
  // AddPlayer does not look for duplicates, so a name entered twice is still listed once after
  // this. An unknown name changes nothing.
  auto found = std::find(m_Players.begin(), m_Players.end(), name);
  if (found != m_Players.end())
    m_Players.erase(found);
}

int32_t CMetaserverGame::GetGameTypeNumber(const CString& name)
{
  return name == "CORVANE_TOURNY" ? TYPE_TOURNAMENT : TYPE_NORMAL;
}

CString CMetaserverGame::GetGameTypeName(int32_t type)
{
  return type == TYPE_TOURNAMENT ? "CORVANE_TOURNY" : "CORVANE_NORMAL";
}

int32_t CMetaserverGame::GetStatusNumber(const CString& name)
{
  // Starts at 1 because "NEW" and unknown texts share the fallback below; "SAVED" is found at
  // index 3.
  for (size_t status = 1; status < STATUS_NAMES.size(); ++status)
    if (name == STATUS_NAMES[status])
      return static_cast<int32_t>(status);
  return STATUS_NEW;
}

CString CMetaserverGame::GetStatusName(int32_t status)
{
  // ReadMember accepts any integer as a status, so the code is checked before it is used as an
  // index.
  if (status < 0 || status >= static_cast<int32_t>(STATUS_NAMES.size()))
    return CString();
  return STATUS_NAMES[static_cast<size_t>(status)];
}

void CMetaserverGame::WriteMembers(ScriptWriter& writer) const
{
  WriteMembersWith(writer, m_Password);
}

void CMetaserverGame::WriteClientMembers(ScriptWriter& writer) const
{
  // The star tells clients that a password is needed without giving its text or its length.
  WriteMembersWith(writer, m_Password.GetLength() > 0 ? CString("*") : CString());
}

void CMetaserverGame::WriteMembersWith(ScriptWriter& writer, const CString& password) const
{
  WriteLobbyStringList(writer, KEYWORD_USERSLIST, m_Players);
  // Left out entirely for a game without data, so a reader of the block then keeps a null pointer
  // or whatever data it had.
  if (m_GameData)
    writer.WriteMember(KEYWORD_GAME, *m_GameData);
  writer.WriteMember(KEYWORD_STATUS, m_Status);
  writer.WriteMember(KEYWORD_TYPE, m_Type);
  writer.WriteMember(KEYWORD_ADDRESS, m_Address);
  writer.WriteMember(KEYWORD_PORT, m_Port);
  WriteLobbyString(writer, KEYWORD_NAME, m_Name);
  WriteLobbyString(writer, KEYWORD_CREATOR, m_Creator);
  writer.WriteMember(KEYWORD_IDENTITY, m_Identity);
  WriteLobbyYesNo(writer, KEYWORD_LADDER, m_Ladder);
  WriteLobbyString(writer, KEYWORD_PASSWORD, password);
  WriteLobbyString(writer, KEYWORD_DATETIME, FormatLobbyDateTime(m_DateTime));
}

void CMetaserverGame::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USERSLIST:
    ReadLobbyStringList(reader, m_Players);
    break;
  case KEYWORD_GAME:
  {
    auto data = std::make_unique<CByteBlob>();
    // Read into a blob of its own first, so a failed read leaves the earlier data in place.
    if (reader.ReadByteBlob(*data))
      m_GameData = std::move(data);
    break;
  }
  case KEYWORD_TYPE:
    reader.ReadInt(m_Type);
    break;
  case KEYWORD_STATUS:
    reader.ReadInt(m_Status);
    break;
  case KEYWORD_IDENTITY:
    reader.ReadInt(m_Identity);
    break;
  case KEYWORD_ADDRESS:
    reader.ReadUInt(m_Address);
    break;
  case KEYWORD_PORT:
    // A port from the wire is range-checked: a value outside 16 bits is reported and leaves the port.
    reader.ReadInt(m_Port, 0, 65535);
    break;
  case KEYWORD_NAME:
    ReadLobbyString(reader, m_Name);
    break;
  case KEYWORD_CREATOR:
    ReadLobbyString(reader, m_Creator);
    break;
  case KEYWORD_PASSWORD:
    ReadLobbyString(reader, m_Password);
    break;
  case KEYWORD_LADDER:
    ReadLobbyYesNo(reader, m_Ladder);
    break;
  case KEYWORD_DATETIME:
  {
    CString text;
    // A text that cannot be read keeps the old date, while a readable one replaces all five
    // fields, with 0 for missing parts.
    if (ReadLobbyString(reader, text))
      m_DateTime = ParseLobbyDateTime(text);
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
  }
}
