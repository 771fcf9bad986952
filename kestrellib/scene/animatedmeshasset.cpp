/*
 * Holds an animated mesh as a list of vertex frames and moves it between script text and a binary
 * cache. The cache stores the indices, triangle count and locator names once, taken from frame 0,
 * and ReadCache gives each frame its own copy; FitsCache decides beforehand whether a mesh can be
 * stored that way. WriteCache and ReadCache must handle the same fields in the same order, because
 * nothing in the file marks them. Both turn a CException from the file into false, and ReadCache
 * changes the asset only once everything has been read.
 */
#include "scene/animatedmeshasset.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "files/virtualfilesystem.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "system/systeminterface.h"

#include <cstring>
#include <limits>

namespace
{
// The magic "ZORAB" with its zero byte, then the format version 1 and 4; compared as a whole.
constexpr uint8_t CACHE_HEADER[10] = {0x5A, 0x4F, 0x52, 0x41, 0x42, 0x00, 0x01, 0x00, 0x04, 0x00};
// The largest value a 16-bit cache field can hold, 65535; it also bounds the indices and the
// effect start frame read from script.
constexpr size_t COUNT_LIMIT = std::numeric_limits<uint16_t>::max();

// Gathers the whole cache in memory, low byte first whatever the machine's own order, so that
// WriteCache can hand it over in one write.
class CCacheOut
{
public:
  // Only the low 16 bits survive: 0x0102 is stored as 02 01. FitsCache keeps list sizes and name
  // lengths within that range.
  void U16(size_t value)
  {
    m_Bytes.push_back(static_cast<uint8_t>(value));
    m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  void F32(float value)
  {
    // The bits are copied into an integer because a float cannot be shifted, and memcpy does it
    // without breaking the aliasing rules.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8)
      m_Bytes.push_back(static_cast<uint8_t>(bits >> shift));
  }
  // The text and one zero byte after its 16-bit length.
  void Name(const CString& text)
  {
    U16(static_cast<size_t>(text.GetLength()));
    m_Bytes.insert(m_Bytes.end(), text.GetStdString().begin(), text.GetStdString().end());
    m_Bytes.push_back(0);
  }
  const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
  void Raw(const uint8_t* data, size_t count) { m_Bytes.insert(m_Bytes.end(), data, data + count); }

private:
  std::vector<uint8_t> m_Bytes;
};

// Reads fail, and stay failed, at the first one beyond the end of the file.
class CCacheIn
{
public:
  CCacheIn(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
  bool IsGood() const { return m_Good; }
  const uint8_t* Take(size_t count)
  {
    // The position never passes the size, so the subtraction cannot wrap, whereas adding a large
    // count to the position could.
    if (!m_Good || m_Size - m_Position < count)
    {
      m_Good = false;
      return nullptr;
    }
    const uint8_t* at = m_Data + m_Position;
    m_Position += count;
    return at;
  }
  // Gives 0 once reading has failed, so callers can read on and test IsGood once at the end.
  uint16_t U16()
  {
    const uint8_t* at = Take(2);
    return at == nullptr ? 0 : static_cast<uint16_t>(at[0] | (at[1] << 8));
  }
  float F32()
  {
    const uint8_t* at = Take(4);
    if (at == nullptr)
      return 0.0f;
    // The top byte is widened to unsigned first, as 0x80 or more shifted by 24 would not fit an
    // int.
    const uint32_t bits = at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  CString Name()
  {
    // One byte more than the length is taken to step over the closing zero, which stays out of the
    // string. An empty name therefore still uses three bytes.
    const uint16_t length = U16();
    const uint8_t* at = Take(static_cast<size_t>(length) + 1);
    return at == nullptr ? CString() : CString(std::string(reinterpret_cast<const char*>(at), length));
  }

private:
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Position = 0;
  bool m_Good = true;
};

void WriteFloatList(ScriptWriter& writer, int32_t key, const std::vector<float>& values)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  writer.WriteIndent();
  for (size_t i = 0; i < values.size(); ++i)
  {
    if (i != 0)
      writer.WriteSpacing(" ");
    writer.WriteToken(ScriptToken::FromFloat(values[i]));
  }
  writer.WriteSpacing("\n");
  writer.EndBlock();
}
} // namespace

void CAnimatedMeshFrame::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ZORA:
    // The nested block is read into this same frame, so its members join those outside it.
    reader.ReadObject(*this);
    break;
  case KEYWORD_STANCE:
    reader.ReadInt(m_Stance);
    break;
  case KEYWORD_INDICES:
    // A second list in the same frame replaces the first instead of adding to it. Elements that
    // ReadUInt refuses are left out.
    m_Indices.clear();
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      uint32_t index = 0;
      if (in.ReadUInt(index, 0, static_cast<uint32_t>(COUNT_LIMIT)))
        m_Indices.push_back(static_cast<uint16_t>(index));
    });
    break;
  case KEYWORD_NOOFTRIANGLES:
    reader.ReadInt(m_TriangleCount);
    break;
  case KEYWORD_NOOFVERTICES:
    reader.ReadInt(m_DeclaredVertexCount);
    break;
  case KEYWORD_VERTICES:
    m_Vertices.clear();
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      float value = 0.0f;
      if (in.ReadFloat(value))
        m_Vertices.push_back(value);
    });
    break;
  case KEYWORD_LOCATORNAME:
    // Must come before its matrix in the script: the matrix is stored under the name read last,
    // and a repeated name overwrites the earlier matrix.
    reader.ReadString(m_LocatorName);
    break;
  case KEYWORD_LOCATORMATRIX:
  {
    std::vector<float> values;
    ReadListElements(reader, [&values](ScriptReader& in, int32_t)
    {
      float value = 0.0f;
      if (in.ReadFloat(value))
        values.push_back(value);
    });
    // A short matrix would leave the locator half the identity: the entry is refused instead.
    if (values.size() < 16)
    {
      reader.ReportMalformed();
      break;
    }
    Matrix4& matrix = m_Locators[m_LocatorName];
    // The script lists the matrix row by row, so value 6 lands in m[1][2]. Values after the
    // sixteenth are ignored.
    for (int i = 0; i < 16; ++i)
      matrix.m[i / 4][i % 4] = values[static_cast<size_t>(i)];
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CAnimatedMeshFrame::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_NOOFTRIANGLES, m_TriangleCount);
  writer.WriteMember(KEYWORD_NOOFVERTICES, m_DeclaredVertexCount);
  writer.WriteMember(KEYWORD_STANCE, m_Stance);
  // An empty list is left out altogether rather than written as an empty block.
  if (!m_Indices.empty())
  {
    writer.WriteKey(KEYWORD_INDICES);
    writer.BeginBlock();
    writer.WriteIndent();
    for (size_t i = 0; i < m_Indices.size(); ++i)
    {
      if (i != 0)
        writer.WriteSpacing(" ");
      writer.WriteToken(ScriptToken::FromInt(m_Indices[i]));
    }
    writer.WriteSpacing("\n");
    writer.EndBlock();
  }
  if (!m_Vertices.empty())
    WriteFloatList(writer, KEYWORD_VERTICES, m_Vertices);
}

// Cannot be const: asking for an unknown name adds an entry with a default matrix, and that entry
// counts when FitsCache compares the frames' locators.
const Matrix4& CAnimatedMeshFrame::GetLocator(const CString& name) { return m_Locators[name]; }

void CAnimatedMeshAsset::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SPEED:
    reader.ReadFloat(m_Speed);
    break;
  case KEYWORD_VERSION:
    reader.ReadFloat(m_Version);
    break;
  case KEYWORD_VERSIONNAME:
    reader.ReadString(m_VersionName);
    break;
  case KEYWORD_FRAMES:
    reader.ReadInt(m_DeclaredFrameCount);
    break;
  case KEYWORD_FRAME:
  {
    // Each block appends a frame, in script order; that order is also the one the cache stores.
    auto frame = std::make_unique<CAnimatedMeshFrame>();
    reader.ReadObject(*frame);
    m_Frames.push_back(std::move(frame));
    break;
  }
  case KEYWORD_STANCE:
    reader.ReadString(m_Stance);
    break;
  case KEYWORD_TEXTUREFILE:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_EFFECTSTARTFRAME:
  {
    uint32_t frame = 0;
    // The frame goes through a local, so a refused number leaves the earlier start frame in place.
    if (reader.ReadUInt(frame, 0, static_cast<uint32_t>(COUNT_LIMIT)))
      m_EffectStartFrame = static_cast<int32_t>(frame);
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CAnimatedMeshAsset::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_VERSION, m_Version);
  writer.WriteMember(KEYWORD_VERSIONNAME, m_VersionName);
  writer.WriteMember(KEYWORD_FRAMES, m_DeclaredFrameCount);
  writer.WriteMember(KEYWORD_TEXTUREFILE, m_TextureFile);
  for (const auto& frame : m_Frames)
    writer.WriteMember(KEYWORD_FRAME, *frame);
}

// ReadMember and ReadCache both append to the frame list, so it has to be emptied here before a
// fresh read replaces a mesh.
void CAnimatedMeshAsset::ClearFrames()
{
  m_Frames.clear();
  m_EffectStartFrame = 0;
}

// Checks the list sizes and name lengths that WriteCache squeezes into 16 bits. The vertex limit
// counts single floats, not vertices: 65535 floats pass, 65536 do not. A mesh without frames is
// refused, which also makes front() valid here and in WriteCache.
bool CAnimatedMeshAsset::FitsCache() const
{
  if (m_Frames.empty() || m_Frames.size() > COUNT_LIMIT ||
      static_cast<size_t>(m_TextureFile.GetLength()) > COUNT_LIMIT)
    return false;
  const CAnimatedMeshFrame& first = *m_Frames.front();
  if (first.m_Indices.size() > COUNT_LIMIT || first.m_Locators.size() > COUNT_LIMIT)
    return false;
  for (const auto& [name, matrix] : first.m_Locators)
    if (static_cast<size_t>(name.GetLength()) > COUNT_LIMIT)
      return false;
  for (const auto& frame : m_Frames)
    // The k-th matrix of a frame belongs to the k-th name of frame 0: other names could not be told apart.
    if (frame->m_Vertices.size() > COUNT_LIMIT || frame->m_Locators.size() != first.m_Locators.size())
      return false;
  return true;
}

bool CAnimatedMeshAsset::WriteCache(const CString& path) const
{
  if (!FitsCache())
    return false;
  const CAnimatedMeshFrame& first = *m_Frames.front();
  CCacheOut out;
  out.Raw(CACHE_HEADER, sizeof CACHE_HEADER);
  out.U16(m_Frames.size());
  out.U16(first.m_Indices.size());
  out.U16(static_cast<uint32_t>(first.m_TriangleCount));
  out.F32(m_Speed);
  out.U16(static_cast<uint32_t>(m_EffectStartFrame));
  out.Name(m_TextureFile);
  // Only frame 0's indices are written, so after a reload all frames share its triangles.
  for (const uint16_t index : first.m_Indices)
    out.U16(index);
  out.U16(first.m_Locators.size());
  for (const auto& [name, matrix] : first.m_Locators)
    out.Name(name);
  for (const auto& frame : m_Frames)
  {
    out.U16(frame->m_Locators.size());
    // Matrices go out column by column, m[0][0], m[1][0] and so on, unlike the row order of the
    // script. ReadCache nests its loops the same way; changing one side alone would transpose the
    // locators.
    for (const auto& [name, matrix] : frame->m_Locators)
      for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
          out.F32(matrix.m[row][column]);
    out.U16(frame->m_Vertices.size());
    for (const float value : frame->m_Vertices)
      out.F32(value);
  }

  // A cache left read-only is replaced all the same.
  const CString folder = VirtualFileSystem::GetWriteFolder();
  // Without a write folder there is nowhere to put the cache, so this ends before any file's
  // attributes are changed.
  if (folder.IsEmpty())
    return false;
  GetSystem()->ClearAttributes(folder + "/" + path);
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, true);
    file.WriteData(out.Bytes().data(), static_cast<int32_t>(out.Bytes().size()));
    return file.Flush();
  }
  catch (const CException&)
  {
    return false;
  }
}

bool CAnimatedMeshAsset::ReadCache(const CString& path)
{
  // A missing file is no error: the caller reads the text form.
  if (!VirtualFileSystem::Exists(path))
    return false;
  CByteBlob blob;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(blob);
  }
  catch (const CException&)
  {
    return false;
  }
  CCacheIn in(blob.GetData(), blob.GetSize());
  const uint8_t* header = in.Take(sizeof CACHE_HEADER);
  // Another magic or version counts as having no cache, so a change of layout needs a new version
  // here to keep old files from being misread.
  if (header == nullptr || std::memcmp(header, CACHE_HEADER, sizeof CACHE_HEADER) != 0)
    return false;

  const uint16_t frameCount = in.U16();
  const uint16_t indexCount = in.U16();
  const uint16_t triangleCount = in.U16();
  const float speed = in.F32();
  const uint16_t effectStartFrame = in.U16();
  const CString textureFile = in.Name();
  // The count comes from 16 bits, so even a damaged file cannot ask for more than 65535 entries.
  std::vector<uint16_t> indices(indexCount);
  for (uint16_t& index : indices)
    index = in.U16();
  std::vector<CString> names(in.U16());
  for (CString& name : names)
    name = in.Name();

  std::vector<std::unique_ptr<CAnimatedMeshFrame>> frames;
  // The test of IsGood ends the loop at the first truncated frame instead of building empty frames
  // up to the stored count.
  for (uint16_t f = 0; f < frameCount && in.IsGood(); ++f)
  {
    auto frame = std::make_unique<CAnimatedMeshFrame>();
    const uint16_t locatorCount = in.U16();
    // Matrix k takes its name from names[k], so a frame with more matrices than names would read
    // past the list.
    if (locatorCount > names.size())
      return false;
    for (uint16_t k = 0; k < locatorCount; ++k)
    {
      Matrix4& matrix = frame->m_Locators[names[k]];
      for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
          matrix.m[row][column] = in.F32();
    }
    frame->m_Vertices.resize(in.U16());
    for (float& value : frame->m_Vertices)
      value = in.F32();
    frame->m_TriangleCount = triangleCount;
    frame->m_Indices = indices;
    frames.push_back(std::move(frame));
  }
  // One test covers all the reads above. Up to here only locals were filled, so a truncated file
  // leaves the asset as it was.
  if (!in.IsGood())
    return false;

  m_Speed = speed;
  m_EffectStartFrame = effectStartFrame;
  m_TextureFile = textureFile;
  // The frames are added behind those already present.
  for (auto& frame : frames)
    m_Frames.push_back(std::move(frame));
  return true;
}
