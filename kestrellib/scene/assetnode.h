// The asset tree of mesh, skeleton, locator and animation files: named nodes, each holding an ordered list of
// named value arrays (floats, 32-bit integers or strings) and an ordered list of child nodes. A file holds one
// tree in a text form ("@@t@", one line per header or property) or a binary one ("@@b@"). Names are compared
// exactly, case included, and may repeat.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <string>
#include <vector>

class VirtualFileHandle;

// How a property keeps its values: a single float or integer in the value field itself, two or more in a
// block; one string as its own copy, two or more in one block of pointers followed by the packed strings.
enum EAssetKind : int32_t
{
  ASSET_FLOAT = 0,
  ASSET_FLOATS = 1,
  ASSET_INT = 2,
  ASSET_INTS = 3,
  ASSET_STRING = 4,
  ASSET_STRINGS = 5,
};

// One value array. Its value block goes with it; moving it hands the block on.
class CAssetProperty
{
public:
  static constexpr int32_t NAME_SIZE = 16;

  CAssetProperty(const CAssetProperty&) = delete;
  CAssetProperty& operator=(const CAssetProperty&) = delete;
  CAssetProperty(CAssetProperty&& other) noexcept;
  CAssetProperty& operator=(CAssetProperty&& other) noexcept;
  ~CAssetProperty();

  // At most 15 characters.
  const char* GetName() const { return m_Name; }
  int32_t GetKind() const { return m_Kind; }
  int32_t GetCount() const { return m_Count; }
  // None when the count is 0 or the values are of another type.
  const float* GetFloats() const;
  const int32_t* GetInts() const;
  const char* const* GetStrings() const;

  // Name, kind, count and every value (numbers as 32-bit words, strings by content).
  bool operator==(const CAssetProperty& other) const;

private:
  friend class CAssetNode;
  CAssetProperty(const char* name, int32_t kind, int32_t count);
  void Release();
  // The floats or integers: the value field itself for the single kind, the block for the kind after it.
  const void* GetWords(int32_t singleKind) const;

  char m_Name[NAME_SIZE];
  int32_t m_Kind;
  int32_t m_Count;
  union
  {
    float number;
    int32_t integer;
    char* string;
    void* block;
  } m_Value;
};

class CAssetNode
{
public:
  static constexpr int32_t NAME_SIZE = 64;

  // The empty asset: a root without a name holding the integers "zorasset" 1 0.
  CAssetNode();
  // A root without a name or properties holding what the file holds.
  explicit CAssetNode(const CString& path);
  CAssetNode(const CAssetNode&) = delete;
  CAssetNode& operator=(const CAssetNode&) = delete;
  CAssetNode(CAssetNode&&) noexcept = default;
  CAssetNode& operator=(CAssetNode&&) noexcept = default;

  // At most 63 characters; empty for a root.
  const char* GetName() const { return m_Name; }
  const std::vector<CAssetProperty>& GetProperties() const { return m_Properties; }
  const std::vector<CAssetNode>& GetChildren() const { return m_Children; }

  // Each appends, never replacing one of the same name; what it answers lasts until the next addition to
  // this node. A count of 1 or less keeps its value in the property itself.
  CAssetNode* AddChild(const char* name);
  CAssetProperty* AddFloats(const char* name, int32_t count, const float* values);
  CAssetProperty* AddInts(const char* name, int32_t count, const int32_t* values);
  CAssetProperty* AddStrings(const char* name, int32_t count, const char* const* strings);

  // The first of the name, or none.
  const CAssetProperty* FindProperty(const char* name) const;
  const CAssetNode* FindChild(const char* name) const;
  // Up to n of the name in their order; answers how many.
  int32_t FindProperties(const char* name, const CAssetProperty** found, int32_t n) const;
  int32_t FindChildren(const char* name, const CAssetNode** found, int32_t n) const;

  // Names, properties and children, in order and recursively.
  bool operator==(const CAssetNode& other) const;

  // Adds what the file holds below this node. Malformed lines and records are passed over as the forms
  // define; a file that cannot be opened, a count that cannot be right and a binary record that cannot be
  // read are reported in one line naming the file, and reading keeps what it read before.
  void ReadFile(const CString& path);
  // Writes the tree in the write folder, making its folders first; false when the file could not be written.
  bool WriteFile(const CString& path, bool binary) const;
  // This node at the depth and everything below it.
  bool Write(VirtualFileHandle& file, int32_t depth, bool binary) const;

private:
  struct SChild
  {
  };
  CAssetNode(SChild, const char* name);
  CAssetProperty& AddProperty(const char* name, int32_t kind, int32_t count);
  // Floats or integers, 4 bytes each, as the single kind or the kind after it.
  CAssetProperty* AddWords(const char* name, int32_t count, const void* values, int32_t singleKind);
  void AppendText(std::string& out, int32_t depth) const;
  void AppendBinary(std::string& out, int32_t depth) const;

  char m_Name[NAME_SIZE] = {};
  std::vector<CAssetProperty> m_Properties;
  std::vector<CAssetNode> m_Children;
};
