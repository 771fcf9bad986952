// CMetaserverChannel: a chat channel of the lobby server, from the settings or made by a user's join command. It
// knows its members in join order and tells them who comes and goes.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CMetaserverUser;

class CMetaserverChannel : public CPersistent
{
public:
  // The type of a channel of the settings, and of one a user made.
  static constexpr int32_t TYPE_CONFIGURED = 1;
  static constexpr int32_t TYPE_USER_MADE = 0;

  // A channel of the settings, which then reads its block.
  CMetaserverChannel() = default;
  CMetaserverChannel(const CString& name, int32_t type, bool userMade) : m_Name(name), m_Type(type), m_UserMade(userMade)
  {
  }
  // Members are not owned and not copied.
  CMetaserverChannel(const CMetaserverChannel&) = delete;
  CMetaserverChannel& operator=(const CMetaserverChannel&) = delete;

  // True when the user is (now) a member. A wrong password answers false (a channel a user made takes any); a member already answers true and
  // nobody is told. A new member is told to every member, itself included, and gets the member list.
  bool Join(CMetaserverUser* user, const CString& password);
  // Every member, the leaving one included, is told; then the user is no member.
  void Leave(CMetaserverUser* user);

  CString GetName() const { return m_Name; }
  int32_t GetChannelType() const { return m_Type; }
  const CString& GetPassword() const { return m_Password; }
  bool IsUserMade() const { return m_UserMade; }
  const std::vector<CMetaserverUser*>& GetMembers() const { return m_Members; }

  // The settings' form: "name", "type" and "password".
  void WriteMembers(ScriptWriter& writer) const override;
  // What clients are sent: "name" and "type", never the password.
  void WriteClientMembers(ScriptWriter& writer) const;
  // "name", "type" ("%i"; a malformed value is reported and the type stays) and "password"; other keys are
  // skipped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::vector<CMetaserverUser*> m_Members;
  CString m_Name;
  int32_t m_Type = TYPE_CONFIGURED;
  CString m_Password;
  bool m_UserMade = false;
};
