// The lobby's user look-ups: a search of one account by name ("finduser"), its answer ("finduserresponce", also
// the answer to a ban) and the lists of user entries ("alluserlist": all accounts, or the ladder's best), with the
// account rows they are made from and the client interfaces that receive them.
#pragma once

#include "lobby/gamelistreply.h"
#include "lobby/logincommands.h"
#include "lobby/metaserveruser.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CQueryResult;

using CLobbyUserList = std::vector<CMetaserverUserInfo>;

// The lobby client's administration window.
class TAdminHandlerInterface : public CReferenceObject
{
public:
  TAdminHandlerInterface() : CReferenceObject(ADMIN_HANDLER_ID) {}
  virtual void OnUserList(const CLobbyUserList& users) = 0;
  virtual void OnFoundUser(const CMetaserverUserInfo& user) = 0;
};

// Where a row of all the account table's columns holds what a user entry shows; the two layouts differ.
struct SUserColumns
{
  int32_t id, name, loggedIn, type, status;
};
inline constexpr SUserColumns CORVANE_USER_COLUMNS{0, 1, 3, 4, 5};
inline constexpr SUserColumns GAME_USER_COLUMNS{0, 5, 9, 7, 8};
// The layout of the directory's account table.
const SUserColumns& GetUserColumns(const CMetaserverUserDirectory& directory);

// The entry of a row: logged in when the flag reads as the number 1, type 2 for "administrator" and 1 for
// "quillon", status 1 for "ban"; its ladder figures 0.
CMetaserverUserInfo ReadUserEntry(const CQueryResult& rows, int32_t row, const SUserColumns& columns);

// The answers to the user-list request on the server, null after a database failure (logged): every account
// (list kind 0), and the ladder's best twenty with their figures and ranks (list kind 1).
std::unique_ptr<CCommand> ListAllUsers(CMetaserverUserDirectory& directory);
std::unique_ptr<CCommand> ListLadder(CMetaserverUserDirectory& directory);

class CFindUser : public TLobbyRequest<CFindUser, KEYWORD_FINDUSER>
{
public:
  enum EKind : uint8_t
  {
    KIND_ACCOUNT = 0,
    KIND_LADDER = 1,
  };

  CFindUser(const CString& name = CString(), uint8_t kind = KIND_ACCOUNT, const CString& user = CString(),
            const CString& password = CString())
      : TLobbyRequest(user, password), m_Name(name), m_Kind(kind)
  {
  }
  CFindUser(const CString& name, uint8_t kind, const CString& user, const SPasswordDigest& password)
      : TLobbyRequest(user, password), m_Name(name), m_Kind(kind)
  {
  }
  // The inherited members, then "user" and "type".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the server: a sender that passes the check is answered the account of the trimmed name (with its ladder
  // figures and rank for kind 1), or an empty entry when there is none or the database fails.
  void Execute() override;

  const CString& GetName() const { return m_Name; }
  uint8_t GetKind() const { return m_Kind; }

private:
  CString m_Name;
  uint8_t m_Kind;
};

// A list kind 0 goes to the administration window, 1 to the game collector; any other kind, or a receiver not
// registered, does nothing.
class CFindUserResponse : public TLobbyReply<CFindUserResponse, KEYWORD_FINDUSERRESPONCE>
{
public:
  CFindUserResponse(const CMetaserverUserInfo& user = CMetaserverUserInfo(), uint32_t targetAddress = 0,
                    uint16_t targetPort = 0, uint8_t kind = 0)
      : TLobbyReply(targetAddress, targetPort), m_User(user), m_Kind(kind)
  {
  }
  CFindUserResponse(const CFindUserResponse&) = default;
  // CCommand's members, then "user" with the entry's block and "type".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute() override;

  const CMetaserverUserInfo& GetUser() const { return m_User; }
  uint8_t GetKind() const { return m_Kind; }

private:
  CMetaserverUserInfo m_User;
  uint8_t m_Kind;
};

class CAllUserList : public TLobbyReply<CAllUserList, KEYWORD_ALLUSERLIST>
{
public:
  CAllUserList(uint32_t targetAddress = 0, uint16_t targetPort = 0, CLobbyUserList users = {}, uint8_t kind = 0)
      : TLobbyReply(targetAddress, targetPort), m_Users(std::move(users)), m_Kind(kind)
  {
  }
  CAllUserList(const CAllUserList&) = default;
  // CCommand's members, then "userslist" (nothing for no user) and "type".
  void WriteMembers(ScriptWriter& writer) const override;
  // Each "user" block of "userslist" is appended; other keys there are skipped.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute() override;

  const CLobbyUserList& GetUsers() const { return m_Users; }
  uint8_t GetKind() const { return m_Kind; }

private:
  CLobbyUserList m_Users;
  uint8_t m_Kind;
};
