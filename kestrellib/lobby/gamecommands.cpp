/*
 * Handles the life of a game in the lobby: announcing it, confirming that to its creator, removing
 * it, and joining or leaving it. CAnnounceGame stores a new game in the database, lists it in the
 * user directory and answers with CAnnounceDone, which the client hands to its game launcher.
 * Games are looked up by their creator's name, so a request to join or remove one carries that
 * name. The requests run on the server and begin with VerifySender, on whose verified name the
 * later checks rest.
 */
#include "lobby/gamecommands.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaserveruser.h"
#include "lobby/passwordhasher.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdlib>

namespace
{
// The game name whose table also has the ladder and type columns; InsertCreatedGame chooses its
// statement by it.
constexpr const char* CORVANE = "corvane";

// A game as clients are sent it.
struct SClientGame : CPersistent
{
  // Keeps a reference, so the game must outlive this wrapper; it is used as a temporary while one
  // member is written.
  explicit SClientGame(const CMetaserverGame& game) : game(game) {}
  void WriteMembers(ScriptWriter& writer) const override { game.WriteClientMembers(writer); }
  const CMetaserverGame& game;
};

// A directory without a database counts as none, so a caller that gets a directory may use its
// database without a further test.
CMetaserverUserDirectory* FindServerDirectory()
{
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  return directory != nullptr && directory->GetDatabase() != nullptr ? directory : nullptr;
}

// The statement's text only: its values may be a game's name and stored password.
void LogStatementFailure(const CDatabaseException& failure, const CDatabaseStatement& statement)
{
  KLOG(LOG_METASERVER) << "Executing exception: " << failure.GetText() << std::endl;
  KLOG(LOG_METASERVER) << "Query was: " << statement.text.GetCharPtr() << std::endl;
}

// The created game's row, in the column order of the game's layout (the database gives the id), and its id read
// back as the highest of the creator's rows: a select without an order promises no row order on any engine.
int32_t InsertCreatedGame(CMetaserverUserDirectory& directory, const CMetaserverGame& game)
{
  const CString table = directory.GetCreatedGamesTable();
  CDatabaseConnection& database = *directory.GetDatabase();
  // Taken from the game, so its date must be set before this function is called.
  const CString created = FormatLobbyDateTime(game.GetDateTime());
  // The parameters are bound by position and must follow the column list, with the status skipped
  // because it is a literal. For a ladder game of the first layout the third parameter is "1", for
  // the ladder column, and the password comes fourth; in the second layout the password is third.
  const CDatabaseStatement insert =
      directory.GetGameName() == CORVANE
          ? CDatabaseStatement(("INSERT INTO " + table + " (name, creator, status, ladder, password, created, type) "
                                                         "VALUES (?, ?, 'created', ?, ?, ?, ?)").GetCharPtr(),
                               {game.GetName(), game.GetCreator(), game.IsLadder() ? "1" : "0", game.GetPassword(),
                                created, CMetaserverGame::GetGameTypeName(game.GetType())})
          : CDatabaseStatement(("INSERT INTO " + table + " (name, creator, status, password, created) "
                                                         "VALUES (?, ?, 'created', ?, ?)").GetCharPtr(),
                               {game.GetName(), game.GetCreator(), game.GetPassword(), created});
  // With rows 4 and 9 for this creator the answer is 9, the row just inserted, as long as the
  // database gives rising ids.
  const CDatabaseStatement select(("SELECT MAX(id) FROM " + table + " WHERE creator = ?").GetCharPtr(),
                                  {game.GetCreator()});
  // Follows the statement being run, so that the handler below logs the one that failed.
  const CDatabaseStatement* running = &insert;
  try
  {
    database.Query(insert);
    running = &select;
    // The cell is text and is read as a decimal number; text without digits would give 0.
    return static_cast<int32_t>(std::strtol(database.Query(select).GetCell(0, 0).GetCharPtr(), nullptr, 10));
  }
  catch (const CDatabaseException& failure)
  {
    LogStatementFailure(failure, *running);
    // Thrown on after logging, so that the caller does not go on to list a game without a row.
    throw;
  }
}
} // namespace

// An empty text stays empty and is not digested, because an empty password is what marks a game as
// open to all when it is announced or joined.
CString MakeGamePasswordDigest(const CString& typed)
{
  return typed.IsEmpty() ? CString() : MakePasswordDigest(typed);
}

CAnnounceGame::CAnnounceGame(std::unique_ptr<CMetaserverGame> game, bool newGame, const CString& user,
                             const CString& password)
    : TLobbyRequest(user, password), m_Game(std::move(game)), m_NewGame(newGame)
{
}

CAnnounceGame::CAnnounceGame(std::unique_ptr<CMetaserverGame> game, bool newGame, const CString& user,
                             const SPasswordDigest& password)
    : TLobbyRequest(user, password), m_Game(std::move(game)), m_NewGame(newGame)
{
}

// The game is owned by a unique pointer, so the copy gets a game of its own. Execute gives m_Game
// away, and a copy made earlier is not affected by that.
CAnnounceGame::CAnnounceGame(const CAnnounceGame& other)
    : TLobbyRequest(other), m_Game(other.m_Game ? std::make_unique<CMetaserverGame>(*other.m_Game) : nullptr),
      m_NewGame(other.m_NewGame)
{
}

void CAnnounceGame::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  // Without a game the key is left out, and the receiver's m_Game stays null, which Execute
  // refuses.
  if (m_Game)
    writer.WriteMember(KEYWORD_GAME, static_cast<const CPersistent&>(*m_Game));
  WriteLobbyYesNo(writer, KEYWORD_TYPE, m_NewGame);
}

void CAnnounceGame::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_GAME:
    m_Game = std::make_unique<CMetaserverGame>();
    reader.ReadObject(*m_Game);
    break;
  case KEYWORD_TYPE:
    ReadLobbyYesNo(reader, m_NewGame);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CAnnounceGame::Execute()
{
  // The order counts: VerifySender settles the name that the creator is compared with, and the
  // null test guards the access after it. A user can thus announce a game in its own name only.
  if (!VerifySender() || m_Game == nullptr || m_Game->GetCreator() != GetVerifiedUser())
    return;
  CMetaserverUserDirectory* directory = FindServerDirectory();
  if (directory == nullptr)
    return;
  // Only the hasher's string of the digest is kept, whether the game is new to the database or not.
  if (!m_Game->GetPassword().IsEmpty())
  {
    CPasswordHasher* hasher = GetPasswordHasher();
    // A missing hasher and a failed hash both end as an empty string. Going on with it would list
    // the game as one without a password, so the announcement is dropped instead.
    const CString stored = hasher != nullptr ? hasher->Hash(m_Game->GetPassword()) : CString();
    if (stored.IsEmpty())
    {
      KLOG(LOG_METASERVER) << "The password of the game of " << m_Game->GetCreator() << " could not be stored."
                           << std::endl;
      return;
    }
    m_Game->SetPassword(stored);
  }
  // A game that is not new gets no row, date or id here and no answer, but it is listed and joined
  // like a new one.
  if (m_NewGame)
  {
    m_Game->SetDateTime(GetLobbyDateTime());
    // A failure is logged there and undone with the pass's other statements of this command; nothing is listed
    // or answered.
    m_Game->SetIdentity(InsertCreatedGame(*directory, *m_Game));
  }
  // Looked up while m_Game still holds the game, since the name comes from it.
  CMetaserverUser* creator = directory->FindUser(m_Game->GetCreator());
  // The address is that of the connection the request came over and replaces whatever the
  // announcement carried.
  m_Game->SetAddress(GetTargetAddress());
  m_Game->SetDefaultPort();
  // Taken before the move below gives m_Game away. The lines after it rely on the directory
  // keeping the same object alive.
  CMetaserverGame& game = *m_Game;
  directory->AddGame(std::move(m_Game));
  // A creator without a session is passed over; the game stays listed without that join.
  if (creator != nullptr)
    creator->JoinGame(game);
  if (m_NewGame)
    PostAnswer(std::make_unique<CAnnounceDone>(&game));
  KLOG(LOG_METASERVER) << game.GetCreator() << " creates game " << game.GetName() << " with id "
                       << game.GetIdentity() << std::endl;
}

// Takes the pointer as it is, without copying the game, so the caller must keep the game alive for
// as long as this object uses it.
CAnnounceDone::CAnnounceDone(const CMetaserverGame* game, uint32_t targetAddress, uint16_t targetPort)
    : TLobbyReply(targetAddress, targetPort), m_Game(game)
{
}

// A copy makes its own game and owns it, even when the source merely borrows one. It can therefore
// outlive the listed game.
CAnnounceDone::CAnnounceDone(const CAnnounceDone& other)
    : TLobbyReply(other), m_Game(other.m_Game ? new CMetaserverGame(*other.m_Game) : nullptr),
      m_Owning(m_Game != nullptr)
{
}

CAnnounceDone::~CAnnounceDone() { Release(); }

// Deletes the game if it is owned and merely forgets a borrowed one. Both members are reset, so a
// second call does nothing.
void CAnnounceDone::Release()
{
  if (m_Owning)
    delete m_Game;
  m_Game = nullptr;
  m_Owning = false;
}

void CAnnounceDone::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // Goes through SClientGame, so the client gets the members meant for clients and not the full
  // set that CAnnounceGame writes.
  if (m_Game)
    writer.WriteMember(KEYWORD_GAME, SClientGame(*m_Game));
}

void CAnnounceDone::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_GAME)
  {
    CCommand::ReadMember(reader, key);
    return;
  }
  auto game = std::make_unique<CMetaserverGame>();
  reader.ReadObject(*game);
  // The old game is released after the new one has been read completely. If the read throws, the
  // unique pointer frees the new game and the old one stays.
  Release();
  m_Game = game.release();
  m_Owning = true;
}

void CAnnounceDone::Execute()
{
  if (m_Game == nullptr)
    return;
  // The launcher gets a reference to a game that this command may own, so it must copy what it
  // needs beyond the call.
  if (auto* launcher = FindLobbyHandler<CGameLaunchInterface>(GAME_LAUNCHER_ID))
    launcher->OnAnnounceDone(*m_Game);
}

CRemoveGame::CRemoveGame(const CString& game, const CString& user, const CString& password)
    : TLobbyRequest(user, password), m_Game(game)
{
}

void CRemoveGame::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_GAME, m_Game);
}

void CRemoveGame::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_GAME)
    ReadLobbyString(reader, m_Game);
  else
    CMetaserverCommand::ReadMember(reader, key);
}

void CRemoveGame::Execute()
{
  // The game is named by its creator, so this comparison lets users remove nothing but their own
  // games.
  if (!VerifySender() || m_Game != GetVerifiedUser())
    return;
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  if (directory == nullptr)
    return;
  // The lookup decides between removal and the warning; the removal itself goes by the creator's
  // name and not by the game found.
  if (directory->FindGame(m_Game) != nullptr)
    directory->RemoveGamesOf(m_Game);
  else
    KLOG(LOG_METASERVER) << "Warning: Tried to remove non existand game " << m_Game << std::endl;
}

// The typed game password is digested at once, so the command holds and sends the digest. The
// sender's own password goes to the base class separately.
CJoinGame::CJoinGame(const CString& game, bool join, const CString& gamePassword, const CString& user,
                     const CString& password)
    : TLobbyRequest(user, password), m_Game(game), m_GamePassword(MakeGamePasswordDigest(gamePassword)), m_Join(join)
{
}

CJoinGame::CJoinGame(const CString& game, bool join, const CString& gamePassword, const CString& user,
                     const SPasswordDigest& password)
    : TLobbyRequest(user, password), m_Game(game), m_GamePassword(MakeGamePasswordDigest(gamePassword)), m_Join(join)
{
}

void CJoinGame::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_GAME, m_Game);
  WriteLobbyString(writer, KEYWORD_PASSWORD, m_GamePassword);
  WriteLobbyYesNo(writer, KEYWORD_TYPE, m_Join);
}

void CJoinGame::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_GAME:
    ReadLobbyString(reader, m_Game);
    break;
  // This key holds the digest of the game's password, and it is caught here before the base class
  // can take it.
  case KEYWORD_PASSWORD:
    ReadLobbyString(reader, m_GamePassword);
    break;
  case KEYWORD_TYPE:
    ReadLobbyYesNo(reader, m_Join);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CJoinGame::Execute()
{
  if (!VerifySender())
    return;
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  CMetaserverGame* game = directory != nullptr ? directory->FindGame(m_Game) : nullptr;
  if (game == nullptr)
  {
    KLOG(LOG_METASERVER) << "Warning: Atempt to join non-existant game " << m_Game << std::endl;
    return;
  }
  CMetaserverUser* user = directory->FindUser(GetVerifiedUser());
  if (user == nullptr)
    return;
  // Leaving is settled before the password test, so a player can leave a protected game without
  // its password.
  if (!m_Join)
  {
    game->RemovePlayer(*user);
    return;
  }
  const CString& stored = game->GetPassword();
  CPasswordHasher* hasher = GetPasswordHasher();
  // An open game skips the test. A protected one needs a hasher that accepts the digest, so
  // without a hasher nobody joins it. Verify is used because the stored value is the hasher's
  // string and not the digest itself.
  if (!stored.IsEmpty() && (hasher == nullptr || !hasher->Verify(stored, m_GamePassword)))
    return;
  user->JoinGame(*game);
}
