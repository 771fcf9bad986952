/*
 * Fills the lobby's settings from a file of the data language. ReadFile opens the file and hands a
 * reader to the base class, which brings the members' keys to ReadMember; that stores the value or
 * passes an unknown key back to the base. The engine and the game's name are checked before they
 * replace the current value.
 */
#include "metaserverconfiguration.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/discfile.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cstring>

void CMetaserverConfiguration::ReadEngine(ScriptReader& reader)
{
  CString engine;
  if (!reader.ReadString(engine))
    return;
  if (engine == ENGINE_SQLITE || engine == ENGINE_POSTGRESQL)
    m_Engine = engine;
  else
    reader.ReportMalformed();
}

bool CMetaserverConfiguration::ReadFile(const CString& fileName)
{
  KLOG(LOG_KERNEL_RELEASE) << "READ CONFIG" << fileName.GetCharPtr() << std::endl;
  // Only a CFileException becomes false; any other exception from the reading passes on to the
  // caller.
  try
  {
    auto* file = new DiscFile(fileName, false);
    ScriptReader reader(new TextLexer(file, true), fileName, true);
    CPersistent::ReadFile(reader);
  }
  catch (const CFileException&)
  {
    KLOG(LOG_KERNEL_RELEASE) << "READ CONFIG" << std::endl;
    return false;
  }
  KLOG(LOG_KERNEL_RELEASE) << "READ CONFIG" << std::endl;
  return true;
}

void CMetaserverConfiguration::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_DatabaseName);
    break;
  case KEYWORD_PORT:
    reader.ReadInt(m_Port);
    break;
  case KEYWORD_ADDRESS:
    reader.ReadString(m_DatabaseHost);
    break;
  case KEYWORD_PASSWORD:
    reader.ReadString(m_DatabasePassword);
    // The log tells that a password was read, but not its value.
    KLOG(LOG_KERNEL_RELEASE) << "read db password " << std::endl;
    break;
  case KEYWORD_CHANNELLIST:
    // Every entry is a channel, whatever its key.
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken&)
    {
      auto channel = std::make_shared<CMetaserverChannel>();
      in.ReadObject(*channel);
      // Appended to what is there, so a second list adds to the first.
      m_Channels.push_back(std::move(channel));
    });
    KLOG(LOG_KERNEL_RELEASE) << "read channel list " << std::endl;
    break;
  case KEYWORD_USER:
    reader.ReadString(m_DatabaseUser);
    KLOG(LOG_KERNEL_RELEASE) << "read db username " << m_DatabaseUser.GetCharPtr() << std::endl;
    break;
  case KEYWORD_GAME:
  {
    // The game's name names tables in statements: letters, digits and "_" only.
    CString game;
    if (!reader.ReadString(game))
      break;
    const std::string& text = game.GetString();
    // all_of is true for an empty text, so emptiness is tested first. "my_game2" passes, while
    // "my-game" is reported for its hyphen and the earlier name stays.
    const bool identifier = !text.empty() && std::all_of(text.begin(), text.end(), [](char c)
    {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (identifier)
      m_GameName = game;
    else
      reader.ReportMalformed();
    break;
  }
  case KEYWORD_VERSION:
    reader.ReadObject(m_Version);
    break;
  default:
    // "engine" is no keyword of the data language: it is known by its text.
    if (std::strcmp(reader.GetKeyToken().GetText(), ENGINE_KEY) == 0)
      ReadEngine(reader);
    else
      CPersistent::ReadMember(reader, key);
    break;
  }
}
