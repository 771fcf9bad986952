// Test helpers: object types that record what their instances ask of them, a sprite type with a picture of
// chosen size and transparent pixels, and a 2D visible object of that type.
#pragma once

#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"
#include "scene/objecttype.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class CRecordingType : public C3dObjectType
{
public:
  struct SPick
  {
    Vector3 origin;
    Vector3 direction;
    SPickRecord* record;
    bool probe;
  };

  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override
  {
    calls->push_back("render " + std::to_string(time) + " " + std::to_string(frame) + " " +
                     std::to_string(reserved));
    renderWorld = world;
    renderGraphics = graphics;
    renderDevice = device;
  }
  void Draw(CGraphics* graphics, int32_t pass) override
  {
    calls->push_back("draw " + std::to_string(pass));
    drawGraphics = graphics;
  }
  CPartList* GetParts() override { return parts; }
  float PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord* record, bool probe) override
  {
    picks.push_back({origin, direction, record, probe});
    return pickAnswer;
  }
  bool IsInFrustum(const Matrix4* world, const CRenderView* view) override
  {
    calls->push_back("frustum");
    frustumWorld = world;
    frustumView = view;
    return inFrustum;
  }
  void SetBoxes(const Vector4& minimum, const Vector4& maximum) { SetBounds(minimum, maximum); }
  void SetSphere(const Vector4& centre, float radius) { SetBoundingSphere(centre, radius); }
  void SetTypeEffect(ID3DXEffect* effect) { SetEffect(effect); }
  void SetTypeTechnique(const CString& technique) { SetTechnique(technique); }

  std::vector<std::string> ownCalls;
  std::vector<std::string>* calls = &ownCalls;
  CPartList* parts = nullptr;
  std::vector<SPick> picks;
  float pickAnswer = 42.0f;
  bool inFrustum = true;
  const Matrix4* renderWorld = nullptr;
  CGraphics* renderGraphics = nullptr;
  IDirect3DDevice9* renderDevice = nullptr;
  CGraphics* drawGraphics = nullptr;
  const Matrix4* frustumWorld = nullptr;
  const CRenderView* frustumView = nullptr;
};

// A picture of width × height pixels, inside from its top-left corner up to (width × scale, height × scale),
// exclusive; the pixels named transparent let clicks through. Records which transparency test was asked.
class CTestSpriteType : public C2dObjectType
{
public:
  CTestSpriteType(uint32_t w, uint32_t h) : width(w), height(h) {}

  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override
  {
    insideAsked.push_back({x, y, left, top, scale});
    return x >= left && x < left + width * scale && y >= top && y < top + height * scale;
  }
  void GetSize(uint32_t& w, uint32_t& h) const override
  {
    w = width;
    h = height;
  }
  bool IsTransparent(int16_t x, int16_t y, int32_t state) const override
  {
    transparentAsked.push_back({x, y, state, false, 0.0f});
    return transparent.count({x, y}) != 0;
  }
  bool IsTransparent(int16_t x, int16_t y, int32_t state, float scale) const override
  {
    transparentAsked.push_back({x, y, state, true, scale});
    return transparent.count({static_cast<int16_t>(x / scale), static_cast<int16_t>(y / scale)}) != 0;
  }
  bool GetTransparencyCheck() const override { return check; }

  struct SInside
  {
    uint16_t x, y;
    int16_t left, top;
    float scale;
  };
  struct STransparent
  {
    int16_t x, y;
    int32_t state;
    bool scaled;
    float scale;
  };

  uint32_t width;
  uint32_t height;
  bool check = false;
  std::set<std::pair<int16_t, int16_t>> transparent;
  mutable std::vector<SInside> insideAsked;
  mutable std::vector<STransparent> transparentAsked;
};

class CTestSprite : public C2dVisibleObject
{
public:
  CTestSprite(uint32_t packedScreenSize, C2dObjectType* type) : C2dVisibleObject(packedScreenSize), m_Type(type) {}
  C2dObjectType* GetSpriteType() const override { return m_Type; }

private:
  C2dObjectType* m_Type;
};

// The screen size as the graphics object hands it to 2D objects: width in the low half.
inline uint32_t PackedSize(uint16_t width, uint16_t height) { return static_cast<uint32_t>(height) << 16 | width; }
