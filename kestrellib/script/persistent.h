// CPersistent: the protocol of every object read from or written to the data language. An object reads
// its own block one member at a time (ReadMember, dispatching on the key's token id), writes its members
// inside a brace block, and finishes itself in AfterRead when its block was read without errors.
// CFactory creates child objects by keyword for ScriptReader::ReadNewObject.
#pragma once

#include <cstdint>

class ScriptReader;
class ScriptWriter;

class CPersistent
{
public:
  // The keyword "none".
  static constexpr int32_t DEFAULT_KEYWORD = 428;

  CPersistent() = default;
  CPersistent(const CPersistent&) = default;
  CPersistent& operator=(const CPersistent&) = default;
  virtual ~CPersistent() = default;

  // The members as a block (at the writer's top level without the opening brace).
  virtual void Write(ScriptWriter& writer) const;
  virtual void WriteMembers(ScriptWriter& writer) const {}
  // Reads members up to the end of the block (its "}" or the end of the input, consumed). AfterRead follows
  // when the block had no read error and the input did not go bad (ScriptReader::IsBad); otherwise the
  // block's errors are logged once and cleared.
  virtual void ReadFile(ScriptReader& reader);
  // One member whose key, "=" and value token the reader has read. The default skips the value (a block
  // to its matching brace) and records it as "Unexpected"; overrides hand the keys they do not handle here.
  virtual void ReadMember(ScriptReader& reader, int32_t key);
  virtual void AfterRead() {}

  int32_t GetKeyword() const { return m_Keyword; }
  // The keyword token the object was made for.
  void SetKeyword(int32_t keyword) { m_Keyword = keyword; }

protected:
  int32_t m_Keyword = DEFAULT_KEYWORD;
};

class CFactory
{
public:
  virtual ~CFactory() = default;
  // A new object for the member's key, not yet read, or null. The default skips the value as "Unexpected";
  // overrides do the same, or call their base, for keys they do not handle.
  virtual CPersistent* CreateElement(ScriptReader& reader, int32_t key);
};
