#include "gfx/xfile.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace
{
constexpr size_t HEADER_SIZE = 16;
// Deeper nesting than any model needs; it keeps hostile files from exhausting the stack.
constexpr int32_t MAX_DEPTH = 64;

// A data object as written: its values in order (separators dropped), its strings, its child objects.
// A reference ("{ Name }") is a child with only its reference set.
struct SObject
{
  std::string type;
  std::string name;
  std::string reference;
  std::vector<double> numbers;
  std::vector<std::string> strings;
  std::vector<SObject> children;
};

struct SFault
{
  std::string text;
};

class CTokenizer
{
public:
  enum EKind
  {
    NAME,
    NUMBER,
    STRING,
    OPEN,
    CLOSE,
    END,
  };

  CTokenizer(const char* data, size_t size) : m_At(data), m_End(data + size) {}

  EKind Next()
  {
    for (;;)
    {
      while (m_At < m_End && (std::isspace(static_cast<unsigned char>(*m_At)) || *m_At == ',' || *m_At == ';' ||
                              *m_At == '[' || *m_At == ']'))
        ++m_At;
      if (m_At == m_End)
        return m_Kind = END;
      if (*m_At == '#' || (*m_At == '/' && m_At + 1 < m_End && m_At[1] == '/'))
      {
        while (m_At < m_End && *m_At != '\n')
          ++m_At;
        continue;
      }
      if (*m_At == '<')
      {
        // A class id: nothing the meshes need.
        while (m_At < m_End && *m_At != '>')
          ++m_At;
        if (m_At == m_End)
          throw SFault{"a class id without its end"};
        ++m_At;
        continue;
      }
      break;
    }
    const char c = *m_At;
    if (c == '{')
    {
      ++m_At;
      return m_Kind = OPEN;
    }
    if (c == '}')
    {
      ++m_At;
      return m_Kind = CLOSE;
    }
    if (c == '"')
    {
      const char* start = ++m_At;
      while (m_At < m_End && *m_At != '"')
        ++m_At;
      if (m_At == m_End)
        throw SFault{"a string without its end"};
      m_Text.assign(start, m_At);
      ++m_At;
      return m_Kind = STRING;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')
    {
      const char* start = m_At;
      while (m_At < m_End && (std::isalnum(static_cast<unsigned char>(*m_At)) || *m_At == '.' || *m_At == '-' ||
                              *m_At == '+'))
        ++m_At;
      const std::string text(start, m_At);
      char* stop = nullptr;
      m_Number = std::strtod(text.c_str(), &stop);
      if (stop != text.c_str() + text.size() || !std::isfinite(m_Number))
        throw SFault{"a malformed number \"" + text + "\""};
      return m_Kind = NUMBER;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
    {
      const char* start = m_At;
      while (m_At < m_End && (std::isalnum(static_cast<unsigned char>(*m_At)) || *m_At == '_' || *m_At == '-' ||
                              *m_At == '.'))
        ++m_At;
      m_Text.assign(start, m_At);
      return m_Kind = NAME;
    }
    throw SFault{std::string("an unexpected character '") + c + "'"};
  }

  EKind Kind() const { return m_Kind; }
  const std::string& Text() const { return m_Text; }
  double Number() const { return m_Number; }

private:
  const char* m_At;
  const char* m_End;
  EKind m_Kind = END;
  std::string m_Text;
  double m_Number = 0.0;
};

// Skips to the brace that closes the one just read.
void SkipBlock(CTokenizer& tokens)
{
  int32_t depth = 1;
  while (depth > 0)
  {
    switch (tokens.Next())
    {
    case CTokenizer::OPEN:
      ++depth;
      break;
    case CTokenizer::CLOSE:
      --depth;
      break;
    case CTokenizer::END:
      throw SFault{"the file ends inside a block"};
    default:
      break;
    }
  }
}

// The current token is the object's type name.
SObject ReadObject(CTokenizer& tokens, int32_t depth)
{
  if (depth > MAX_DEPTH)
    throw SFault{"objects nested too deeply"};
  SObject object;
  object.type = tokens.Text();
  CTokenizer::EKind kind = tokens.Next();
  if (kind == CTokenizer::NAME)
  {
    object.name = tokens.Text();
    kind = tokens.Next();
  }
  if (kind != CTokenizer::OPEN)
    throw SFault{"\"" + object.type + "\" without its block"};
  for (;;)
  {
    switch (tokens.Next())
    {
    case CTokenizer::NUMBER:
      object.numbers.push_back(tokens.Number());
      break;
    case CTokenizer::STRING:
      object.strings.push_back(tokens.Text());
      break;
    case CTokenizer::NAME:
      object.children.push_back(ReadObject(tokens, depth + 1));
      break;
    case CTokenizer::OPEN:
    {
      SObject reference;
      if (tokens.Next() != CTokenizer::NAME)
        throw SFault{"a reference without a name"};
      reference.reference = tokens.Text();
      if (tokens.Next() != CTokenizer::CLOSE)
        throw SFault{"a reference without its end"};
      object.children.push_back(std::move(reference));
      break;
    }
    case CTokenizer::CLOSE:
      return object;
    case CTokenizer::END:
      throw SFault{"the file ends inside \"" + object.type + "\""};
    }
  }
}

// Takes the object's values in order.
class CValues
{
public:
  explicit CValues(const SObject& object) : m_Object(object) {}

  double Take()
  {
    if (m_At >= m_Object.numbers.size())
      throw SFault{"\"" + m_Object.type + "\" holds fewer values than it announces"};
    return m_Object.numbers[m_At++];
  }
  float TakeFloat() { return static_cast<float>(Take()); }
  // A whole number from 0 up to limit, exclusive.
  uint32_t TakeIndex(uint64_t limit, const char* what)
  {
    const double value = Take();
    if (value < 0.0 || value != std::floor(value) || value >= static_cast<double>(limit))
      throw SFault{std::string("\"") + m_Object.type + "\": " + what + " out of range"};
    return static_cast<uint32_t>(value);
  }
  // A count that the remaining values can hold with `each` values an entry at least.
  uint32_t TakeCount(size_t each)
  {
    const double value = Take();
    const double left = static_cast<double>(m_Object.numbers.size() - m_At);
    if (value < 0.0 || value != std::floor(value) || value * static_cast<double>(each) > left)
      throw SFault{"\"" + m_Object.type + "\" holds fewer values than it announces"};
    return static_cast<uint32_t>(value);
  }

private:
  const SObject& m_Object;
  size_t m_At = 0;
};

SXFileMaterial ReadMaterial(const SObject& object)
{
  CValues values(object);
  SXFileMaterial result;
  D3DMATERIAL9& material = result.material;
  material.Diffuse = {values.TakeFloat(), values.TakeFloat(), values.TakeFloat(), values.TakeFloat()};
  material.Power = values.TakeFloat();
  material.Specular = {values.TakeFloat(), values.TakeFloat(), values.TakeFloat(), 1.0f};
  material.Emissive = {values.TakeFloat(), values.TakeFloat(), values.TakeFloat(), 1.0f};
  material.Ambient = {0.0f, 0.0f, 0.0f, 0.0f};
  for (const SObject& child : object.children)
    if (child.type == "TextureFilename" || child.type == "TextureFileName")
    {
      if (child.strings.empty())
        throw SFault{"a texture file name without its text"};
      result.textureFile = child.strings.front();
    }
  return result;
}

SXFileMaterial WhiteMaterial()
{
  SXFileMaterial white;
  white.material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  white.material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  white.material.Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
  return white;
}

class CMerger
{
public:
  explicit CMerger(SXFileMesh& mesh) : m_Mesh(mesh) {}

  void AddNamedMaterial(const SObject& object)
  {
    if (!object.name.empty())
      m_Named[object.name] = ReadMaterial(object);
  }

  void Walk(const SObject& frame, const Matrix4& parent)
  {
    Matrix4 local;
    for (const SObject& child : frame.children)
      if (child.type == "FrameTransformMatrix")
      {
        CValues values(child);
        for (auto& row : local.m)
          for (float& element : row)
            element = values.TakeFloat();
      }
    const Matrix4 combined = local * parent;
    for (const SObject& child : frame.children)
      if (child.type == "Mesh")
        AddMesh(child, combined);
      else if (child.type == "Frame")
        Walk(child, combined);
  }

  void AddMesh(const SObject& object, const Matrix4& transform)
  {
    CValues values(object);
    const uint32_t vertexCount = values.TakeCount(3);
    std::vector<Vector3> positions(vertexCount);
    for (Vector3& position : positions)
      position = {values.TakeFloat(), values.TakeFloat(), values.TakeFloat()};
    const uint32_t faceCount = values.TakeCount(4);
    std::vector<std::vector<uint32_t>> faces(faceCount);
    for (std::vector<uint32_t>& face : faces)
    {
      const uint32_t corners = values.TakeCount(1);
      if (corners < 3)
        throw SFault{"a face of fewer than three corners"};
      for (uint32_t i = 0; i < corners; ++i)
        face.push_back(values.TakeIndex(vertexCount, "a vertex index"));
    }

    std::vector<Vector3> normals;
    std::vector<std::vector<uint32_t>> normalFaces;
    std::vector<Vector2> coordinates;
    std::vector<uint32_t> faceMaterials(faceCount, 0);
    std::vector<SXFileMaterial> materials;
    bool hasMaterialList = false;
    for (const SObject& child : object.children)
    {
      if (child.type == "MeshNormals")
        ReadNormals(child, faces, normals, normalFaces);
      else if (child.type == "MeshTextureCoords")
      {
        CValues list(child);
        const uint32_t count = list.TakeCount(2);
        if (count != vertexCount)
          throw SFault{"texture coordinates not one a vertex"};
        coordinates.resize(count);
        for (Vector2& uv : coordinates)
          uv = {list.TakeFloat(), list.TakeFloat()};
      }
      else if (child.type == "MeshMaterialList")
      {
        hasMaterialList = true;
        ReadMaterialList(child, faceCount, faceMaterials, materials);
      }
    }
    if (!hasMaterialList)
      materials.push_back(WhiteMaterial());

    // The normal matrix: the inverse transpose of the transform, so that scaled frames keep normals upright.
    Matrix4 normalMatrix = transform;
    if (!normalMatrix.Invert())
      normalMatrix = Matrix4();
    Matrix4 transposed;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        transposed.m[r][c] = normalMatrix.m[c][r];

    const uint32_t materialBase = static_cast<uint32_t>(m_Mesh.materials.size());
    m_Mesh.materials.insert(m_Mesh.materials.end(), materials.begin(), materials.end());
    if (!normals.empty())
      m_HasNormals = true;
    if (!coordinates.empty())
      m_HasCoordinates = true;

    // The file's vertices keep their places; a position whose corners have different normals gets a vertex
    // more, after them, for each further normal.
    const uint32_t base = static_cast<uint32_t>(m_Positions.size());
    auto transformNormal = [&](uint32_t normal)
    {
      const Vector3& n = normals[normal];
      Vector3 direction{n.x * transposed.m[0][0] + n.y * transposed.m[1][0] + n.z * transposed.m[2][0],
                        n.x * transposed.m[0][1] + n.y * transposed.m[1][1] + n.z * transposed.m[2][1],
                        n.x * transposed.m[0][2] + n.y * transposed.m[1][2] + n.z * transposed.m[2][2]};
      const float length = Length(direction);
      return length > 0.0f ? direction * (1.0f / length) : direction;
    };
    for (uint32_t p = 0; p < vertexCount; ++p)
    {
      Vector3 point = positions[p];
      point.TransformPoint(transform);
      m_Sources.push_back(p);
      m_Positions.push_back(point);
      m_Normals.push_back(Vector3{});
      m_Coordinates.push_back(coordinates.empty() ? Vector2{} : coordinates[p]);
    }
    std::vector<uint32_t> slotNormal(vertexCount, UINT32_MAX);
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> extra;
    auto vertexOf = [&](uint32_t position, uint32_t normal) -> uint32_t
    {
      if (normal == UINT32_MAX)
        return base + position;
      if (slotNormal[position] == UINT32_MAX)
      {
        slotNormal[position] = normal;
        m_Normals[base + position] = transformNormal(normal);
      }
      if (slotNormal[position] == normal)
        return base + position;
      const auto key = std::make_pair(position, normal);
      const auto found = extra.find(key);
      if (found != extra.end())
        return found->second;
      const uint32_t index = static_cast<uint32_t>(m_Positions.size());
      const Vector3 point = m_Positions[base + position];
      const Vector2 uv = m_Coordinates[base + position];
      m_Sources.push_back(position);
      m_Positions.push_back(point);
      m_Normals.push_back(transformNormal(normal));
      m_Coordinates.push_back(uv);
      extra.emplace(key, index);
      return index;
    };
    for (uint32_t f = 0; f < faceCount; ++f)
    {
      const std::vector<uint32_t>& face = faces[f];
      std::vector<uint32_t> corners(face.size());
      for (size_t i = 0; i < face.size(); ++i)
        corners[i] = vertexOf(face[i], normalFaces.empty() ? UINT32_MAX : normalFaces[f][i]);
      for (size_t i = 1; i + 1 < corners.size(); ++i)
      {
        m_Mesh.indices.insert(m_Mesh.indices.end(), {corners[0], corners[i], corners[i + 1]});
        m_Mesh.attributes.push_back(materialBase + faceMaterials[f]);
      }
    }
  }

  void Finish()
  {
    m_Mesh.positions = std::move(m_Positions);
    if (m_HasNormals)
      m_Mesh.normals = std::move(m_Normals);
    if (m_HasCoordinates)
      m_Mesh.textureCoordinates = std::move(m_Coordinates);
  }

  // The file vertex (of the last mesh added) each vertex was made from.
  const std::vector<uint32_t>& GetSources() const { return m_Sources; }
  void SetNamedMaterials(const std::map<std::string, SXFileMaterial>& named) { m_Named = named; }
  const std::map<std::string, SXFileMaterial>& GetNamedMaterials() const { return m_Named; }

private:
  static void ReadNormals(const SObject& object, const std::vector<std::vector<uint32_t>>& faces,
                          std::vector<Vector3>& normals, std::vector<std::vector<uint32_t>>& normalFaces)
  {
    CValues values(object);
    const uint32_t count = values.TakeCount(3);
    normals.resize(count);
    for (Vector3& normal : normals)
      normal = {values.TakeFloat(), values.TakeFloat(), values.TakeFloat()};
    const uint32_t faceCount = values.TakeCount(4);
    if (faceCount != faces.size())
      throw SFault{"normals for a different number of faces"};
    normalFaces.assign(faceCount, {});
    for (uint32_t f = 0; f < faceCount; ++f)
    {
      const uint32_t corners = values.TakeCount(1);
      if (corners != faces[f].size())
        throw SFault{"normals for a different number of corners"};
      for (uint32_t i = 0; i < corners; ++i)
        normalFaces[f].push_back(values.TakeIndex(count, "a normal index"));
    }
  }

  void ReadMaterialList(const SObject& object, uint32_t faceCount, std::vector<uint32_t>& faceMaterials,
                        std::vector<SXFileMaterial>& materials) const
  {
    CValues values(object);
    const uint32_t materialCount = values.TakeCount(0);
    const uint32_t indexCount = values.TakeCount(1);
    if (indexCount > faceCount)
      throw SFault{"material indices for more faces than the mesh has"};
    if (materialCount == 0 && faceCount > 0)
      throw SFault{"a material list without materials"};
    for (uint32_t f = 0; f < indexCount; ++f)
      faceMaterials[f] = values.TakeIndex(materialCount, "a material index");
    // Faces past the list keep the last material given.
    for (uint32_t f = indexCount; f < faceCount && indexCount > 0; ++f)
      faceMaterials[f] = faceMaterials[indexCount - 1];
    for (const SObject& child : object.children)
    {
      if (child.type == "Material")
        materials.push_back(ReadMaterial(child));
      else if (!child.reference.empty())
      {
        const auto found = m_Named.find(child.reference);
        if (found == m_Named.end())
          throw SFault{"an unknown material \"" + child.reference + "\""};
        materials.push_back(found->second);
      }
    }
    if (materials.size() != materialCount)
      throw SFault{"a material list with fewer materials than it announces"};
  }

  SXFileMesh& m_Mesh;
  std::map<std::string, SXFileMaterial> m_Named;
  std::vector<Vector3> m_Positions;
  std::vector<Vector3> m_Normals;
  std::vector<Vector2> m_Coordinates;
  std::vector<uint32_t> m_Sources;
  bool m_HasNormals = false;
  bool m_HasCoordinates = false;
};
} // namespace

namespace
{
// The file's objects, templates passed over; false with the reason for a file that is not read.
bool ReadObjects(const void* data, size_t size, std::vector<SObject>& objects, std::string& error)
{
  const char* bytes = static_cast<const char*>(data);
  if (data == nullptr || size < HEADER_SIZE || std::memcmp(bytes, "xof ", 4) != 0)
  {
    error = "no X file";
    return false;
  }
  const std::string version(bytes + 4, 4);
  const std::string format(bytes + 8, 4);
  const std::string floatSize(bytes + 12, 4);
  if (version != "0302" && version != "0303")
  {
    error = "X file version " + version + " is not read";
    return false;
  }
  if (format != "txt ")
  {
    error = "the X file form \"" + format + "\" is not read, only text";
    return false;
  }
  if (floatSize != "0032" && floatSize != "0064")
  {
    error = "an X file of float size " + floatSize;
    return false;
  }
  try
  {
    CTokenizer tokens(bytes + HEADER_SIZE, size - HEADER_SIZE);
    for (CTokenizer::EKind kind = tokens.Next(); kind != CTokenizer::END; kind = tokens.Next())
    {
      if (kind != CTokenizer::NAME)
        throw SFault{"a value outside every object"};
      if (tokens.Text() == "template")
      {
        if (tokens.Next() != CTokenizer::NAME || tokens.Next() != CTokenizer::OPEN)
          throw SFault{"a template without its name or block"};
        SkipBlock(tokens);
        continue;
      }
      objects.push_back(ReadObject(tokens, 0));
    }
  }
  catch (const SFault& fault)
  {
    objects.clear();
    error = fault.text;
    return false;
  }
  return true;
}

Matrix4 ReadMatrix(CValues& values)
{
  Matrix4 matrix;
  for (auto& row : matrix.m)
    for (float& element : row)
      element = values.TakeFloat();
  return matrix;
}

class CHierarchyReader
{
public:
  explicit CHierarchyReader(SXFileHierarchy& hierarchy) : m_Hierarchy(hierarchy) {}

  void Read(const std::vector<SObject>& objects)
  {
    for (const SObject& object : objects)
      if (object.type == "Material" && !object.name.empty())
        m_Named[object.name] = ReadMaterial(object);
    SXFileFrame loose;
    for (const SObject& object : objects)
      if (object.type == "Frame")
        m_Hierarchy.roots.push_back(ReadFrame(object));
      else if (object.type == "Mesh")
        loose.meshes.push_back(ReadMesh(object));
      else if (object.type == "AnimTicksPerSecond")
      {
        CValues values(object);
        m_Hierarchy.ticksPerSecond = values.TakeIndex(UINT32_MAX, "the ticks a second");
        if (m_Hierarchy.ticksPerSecond == 0)
          throw SFault{"no ticks a second"};
      }
    if (!loose.meshes.empty())
      m_Hierarchy.roots.push_back(std::move(loose));
    for (const SObject& object : objects)
      if (object.type == "AnimationSet")
        m_Hierarchy.animationSets.push_back(ReadAnimationSet(object));
    for (const std::string& frame : m_Bones)
      if (m_Frames.count(frame) == 0)
        throw SFault{"skin weights of \"" + frame + "\", which is no frame"};
  }

private:
  SXFileFrame ReadFrame(const SObject& object)
  {
    SXFileFrame frame;
    frame.name = object.name;
    if (!frame.name.empty())
      m_Frames.insert(frame.name);
    for (const SObject& child : object.children)
      if (child.type == "FrameTransformMatrix")
      {
        CValues values(child);
        frame.transform = ReadMatrix(values);
      }
      else if (child.type == "Mesh")
        frame.meshes.push_back(ReadMesh(child));
      else if (child.type == "Frame")
        frame.children.push_back(ReadFrame(child));
    return frame;
  }

  SXFileFrameMesh ReadMesh(const SObject& object)
  {
    SXFileFrameMesh result;
    result.name = object.name;
    CMerger merger(result.mesh);
    merger.SetNamedMaterials(m_Named);
    merger.AddMesh(object, Matrix4());
    const std::vector<uint32_t> sources = merger.GetSources();
    merger.Finish();
    // The vertices made from each file vertex.
    std::vector<std::vector<uint32_t>> made;
    for (uint32_t vertex = 0; vertex < sources.size(); ++vertex)
    {
      if (sources[vertex] >= made.size())
        made.resize(sources[vertex] + 1);
      made[sources[vertex]].push_back(vertex);
    }
    const uint32_t fileVertices = static_cast<uint32_t>(made.size());
    for (const SObject& child : object.children)
    {
      if (child.type != "SkinWeights")
        continue;
      if (child.strings.empty())
        throw SFault{"skin weights without their frame"};
      SXFileSkinWeights skin;
      skin.frame = child.strings.front();
      CValues values(child);
      const uint32_t count = values.TakeCount(2);
      std::vector<uint32_t> vertices(count);
      for (uint32_t& vertex : vertices)
        vertex = values.TakeIndex(fileVertices, "a skinned vertex");
      for (uint32_t i = 0; i < count; ++i)
      {
        const float weight = values.TakeFloat();
        for (uint32_t vertex : made[vertices[i]])
        {
          skin.vertices.push_back(vertex);
          skin.weights.push_back(weight);
        }
      }
      skin.offset = ReadMatrix(values);
      m_Bones.push_back(skin.frame);
      result.skin.push_back(std::move(skin));
    }
    return result;
  }

  SXFileAnimationSet ReadAnimationSet(const SObject& object)
  {
    SXFileAnimationSet set;
    set.name = object.name;
    for (const SObject& child : object.children)
    {
      if (child.type != "Animation")
        continue;
      SXFileAnimation animation;
      for (const SObject& part : child.children)
        if (!part.reference.empty())
          animation.frame = part.reference;
        else if (part.type == "Frame" && !part.name.empty())
          animation.frame = part.name;
        else if (part.type == "AnimationKey")
          ReadKeys(part, animation);
      if (animation.frame.empty() || m_Frames.count(animation.frame) == 0)
        throw SFault{"an animation of \"" + animation.frame + "\", which is no frame"};
      set.animations.push_back(std::move(animation));
    }
    return set;
  }

  static void ReadKeys(const SObject& object, SXFileAnimation& animation)
  {
    CValues values(object);
    const uint32_t type = values.TakeIndex(5, "a key type");
    std::vector<SXFileAnimationKey>* keys = nullptr;
    uint32_t size = 0;
    switch (type)
    {
    case 0: keys = &animation.rotations; size = 4; break;
    case 1: keys = &animation.scales; size = 3; break;
    case 2: keys = &animation.positions; size = 3; break;
    case 4: keys = &animation.matrices; size = 16; break;
    default: throw SFault{"a key type of no kind"};
    }
    const uint32_t count = values.TakeCount(size + 2);
    for (uint32_t k = 0; k < count; ++k)
    {
      SXFileAnimationKey key;
      key.time = values.TakeIndex(UINT32_MAX, "a key time");
      if (values.TakeIndex(UINT32_MAX, "a key size") != size)
        throw SFault{"a key of the wrong size"};
      for (uint32_t i = 0; i < size; ++i)
        key.values.push_back(values.TakeFloat());
      keys->push_back(std::move(key));
    }
  }

  SXFileHierarchy& m_Hierarchy;
  std::map<std::string, SXFileMaterial> m_Named;
  std::set<std::string> m_Frames;
  std::vector<std::string> m_Bones;
};
} // namespace

bool ReadXFileHierarchy(const void* data, size_t size, SXFileHierarchy& hierarchy, std::string& error)
{
  hierarchy = SXFileHierarchy{};
  std::vector<SObject> objects;
  if (!ReadObjects(data, size, objects, error))
    return false;
  try
  {
    CHierarchyReader(hierarchy).Read(objects);
  }
  catch (const SFault& fault)
  {
    hierarchy = SXFileHierarchy{};
    error = fault.text;
    return false;
  }
  return true;
}

bool ReadXFile(const void* data, size_t size, SXFileMesh& mesh, std::string& error)
{
  mesh = SXFileMesh{};
  std::vector<SObject> objects;
  if (!ReadObjects(data, size, objects, error))
    return false;
  try
  {
    CMerger merger(mesh);
    for (const SObject& object : objects)
      if (object.type == "Material")
        merger.AddNamedMaterial(object);
    for (const SObject& object : objects)
      if (object.type == "Frame")
        merger.Walk(object, Matrix4());
      else if (object.type == "Mesh")
        merger.AddMesh(object, Matrix4());
    merger.Finish();
  }
  catch (const SFault& fault)
  {
    mesh = SXFileMesh{};
    error = fault.text;
    return false;
  }
  if (mesh.indices.empty())
  {
    error = "no faces";
    return false;
  }
  return true;
}
