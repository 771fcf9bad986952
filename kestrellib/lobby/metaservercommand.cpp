/*
 * Turns passwords into digests, carries them with the sender's name in lobby requests, and checks
 * them on the server. Reading a request records where it came from; VerifySender then compares its
 * credentials with those of the user found by name, and PostAnswer uses the recorded source to
 * find the session for a reply. VerifyServerSender also requires a database, for commands that
 * work on one.
 */
#include "lobby/metaservercommand.h"

#include "core/md5.h"
#include "lobby/metaserveruser.h"
#include "lobby/servernotices.h"
#include "net/session.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CString MakePasswordDigest(const CString& password)
{
  MD5 digest;
  digest.update(reinterpret_cast<const unsigned char*>(password.GetCharPtr()), static_cast<uint32_t>(password.GetLength()));
  digest.finalize();
  // Room for the 32 digits and the terminating zero.
  char text[33] = {};
  digest.hex_digest(text);
  return CString(text);
}

bool DigestsMatch(const CString& a, const CString& b)
{
  if (a.GetLength() != b.GetLength())
    return false;
  const char* left = a.GetCharPtr();
  const char* right = b.GetCharPtr();
  unsigned char difference = 0;
  // Differing bits are gathered with OR, so later equal bytes cannot clear them: 'b' against 'c'
  // gives 0x62 ^ 0x63 = 1, and the sum stays non-zero to the end.
  for (int i = 0; i < a.GetLength(); ++i)
    difference = static_cast<unsigned char>(difference | (left[i] ^ right[i]));
  return difference == 0;
}

CMetaserverCommand::CMetaserverCommand(int32_t type, const CString& user, const CString& password,
                                       bool targetAsynchronous, uint32_t targetAddress, uint16_t targetPort)
    : CCommand(type, targetAsynchronous, targetAddress, targetPort), m_VerifiedUser(user),
      m_VerifiedPassword(MakePasswordDigest(password))
{
}

// Takes the digest as it stands; hashing it a second time would give a text that no longer matches
// the user's digest in VerifySender.
CMetaserverCommand::CMetaserverCommand(int32_t type, const CString& user, const SPasswordDigest& password,
                                       bool targetAsynchronous, uint32_t targetAddress, uint16_t targetPort)
    : CCommand(type, targetAsynchronous, targetAddress, targetPort), m_VerifiedUser(user),
      m_VerifiedPassword(password.digest)
{
}

void CMetaserverCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteCredentials(writer);
}

void CMetaserverCommand::WriteCredentials(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_VERIFIEDUSER, m_VerifiedUser);
  writer.WriteMember(KEYWORD_VERIFIEDPASS, m_VerifiedPassword);
}

void CMetaserverCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  // The reader's name becomes the source, by which PostAnswer finds the session; a name already
  // set is kept.
  if (GetSourceName().IsEmpty())
    SetSourceName(reader.GetFileName());
  switch (key)
  {
  case KEYWORD_VERIFIEDUSER:
    reader.ReadString(m_VerifiedUser);
    break;
  case KEYWORD_VERIFIEDPASS:
    reader.ReadString(m_VerifiedPassword);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

bool CMetaserverCommand::PostAnswer(std::unique_ptr<CCommand> answer) const
{
  auto* session = static_cast<CSession*>(IdRegistry::FindByName(GetSourceName()));
  if (session == nullptr || answer == nullptr)
    return false;
  answer->SetTargetAddress(GetTargetAddress());
  answer->SetTargetPort(GetTargetPort());
  return session->PostCommand(std::move(answer));
}

bool CMetaserverCommand::VerifySender() const
{
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  CMetaserverUser* user = directory != nullptr ? directory->FindUser(m_VerifiedUser) : nullptr;
  if (user == nullptr)
    return false;
  if (DigestsMatch(user->GetPasswordDigest(), m_VerifiedPassword))
  {
    // Only a passed check counts as activity; a request with a wrong digest leaves the idle time
    // as it was.
    user->ResetIdle();
    return true;
  }
  PostAnswer(std::make_unique<CNotConnected>());
  return false;
}

CMetaserverUserDirectory* CMetaserverCommand::VerifyServerSender() const
{
  if (!VerifySender())
    return nullptr;
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  return directory != nullptr && directory->GetDatabase() != nullptr ? directory : nullptr;
}
