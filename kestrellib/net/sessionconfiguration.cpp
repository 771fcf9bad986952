/*
 * Holds the construction, comparison and script form of a session description. Write and
 * ReadMember form a pair: the seven keys one puts out are the seven the other takes in, so a new
 * persistent member needs a line in both. Reading goes key by key, so order in the script does not
 * matter and a key that is absent leaves its member as it was.
 */
#include "net/sessionconfiguration.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CSessionConfiguration::CSessionConfiguration(const CString& sessionName, const CString& addressText, int32_t port,
                                             const CString& gameName, uint32_t address, int32_t type,
                                             int32_t basicType, int32_t status, const CVersion& version)
    : m_SessionName(sessionName), m_GameName(gameName), m_AddressText(addressText), m_Address(address), m_Type(type),
      m_Status(status), m_Port(port), m_BasicType(basicType), m_Version(version)
{
}

// Status comes before basicType here, the reverse of the longer constructor. Both are int32_t, so
// swapped arguments still compile.
CSessionConfiguration::CSessionConfiguration(const CString& sessionName, const CString& addressText, int32_t port,
                                             const CString& gameName, int32_t status, int32_t basicType,
                                             const CVersion& version)
    : CSessionConfiguration(sessionName, addressText, port, gameName, 0, 0, basicType, status, version)
{
}

bool CSessionConfiguration::IsSameGame(const CSessionConfiguration& other) const
{
  // All three must match: the same address text on ports 5000 and 5001 gives two games.
  return m_AddressText == other.m_AddressText && m_Port == other.m_Port && m_Address == other.m_Address;
}

void CSessionConfiguration::Write(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_PORT, m_Port);
  writer.WriteMember(KEYWORD_TYPE, m_Type);
  writer.WriteMember(KEYWORD_STRING_ADDRESS, m_AddressText);
  writer.WriteMember(KEYWORD_STATUS, m_Status);
  writer.WriteMember(KEYWORD_SESSION_NAME, m_SessionName);
  writer.WriteMember(KEYWORD_ADDRESS, m_Address);
  writer.WriteMember(KEYWORD_BASIC_TYPE, m_BasicType);
}

void CSessionConfiguration::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PORT:
    reader.ReadInt(m_Port);
    break;
  case KEYWORD_ADDRESS:
    reader.ReadUInt(m_Address);
    break;
  case KEYWORD_STRING_ADDRESS:
    reader.ReadString(m_AddressText);
    break;
  case KEYWORD_SESSION_NAME:
    reader.ReadString(m_SessionName);
    break;
  case KEYWORD_STATUS:
    reader.ReadInt(m_Status);
    break;
  case KEYWORD_TYPE:
    reader.ReadInt(m_Type);
    break;
  case KEYWORD_BASIC_TYPE:
    reader.ReadInt(m_BasicType);
    break;
  default:
    // Keys outside the seven go to the base class.
    CPersistent::ReadMember(reader, key);
    break;
  }
}
