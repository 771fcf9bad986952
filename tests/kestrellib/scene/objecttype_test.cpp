/*
 * Checks what object types do before any subclass adds to it: reading the common keys, counting
 * references, and the default answers of the 3D base. Descriptions come from in-memory readers,
 * and a recording log catches what the reading complains about. A small subclass with empty load
 * functions opens the setters of the bounds, so that the computations have values to reset.
 */
#include "scene/objecttype.h"

#include "scene/3dobject.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "testtypes.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
TEST(ObjectTypeTest, ReadsTheCommonKeys)
{
  struct SCase
  {
    const char* loadType;
    int32_t phase;
  };
  // Only the three words in capitals name a phase. Another spelling or word gives 0 and counts as
  // no error.
  const SCase cases[] = {
      {"FRONTEND", 1}, {"BACKEND", 2}, {"INGAME", 3}, {"ingame", 0}, {"Ingame", 0}, {"\"\"", 0}, {"MENU", 0},
  };
  for (const SCase& c : cases)
  {
    RecordingLog log;
    CRecordingType type;
    auto reader = MakeReader(std::string("name = \"Tank\" loadType = ") + c.loadType + " norefcount = yes");
    type.ReadFile(*reader);
    EXPECT_EQ(type.GetLoadPhase(), c.phase) << c.loadType;
    EXPECT_EQ(type.GetName(), CString("Tank"));
    EXPECT_TRUE(type.IsNoRefCount());
    EXPECT_EQ(reader->GetTotalErrorCount(), 0) << c.loadType;
  }
}

TEST(ObjectTypeTest, SkipsOtherKeysAsUnexpected)
{
  RecordingLog log;
  CRecordingType type;
  // Skipping has to pass over the whole block. If its members were read, the name would become
  // "inner"; reading goes on behind the block with BACKEND.
  auto reader = MakeReader("name = first\nfoo = { name = inner loadType = INGAME }\nloadType = BACKEND\n");
  type.ReadFile(*reader);
  EXPECT_EQ(type.GetName(), CString("first")) << "the skipped block's members are not the type's";
  EXPECT_EQ(type.GetLoadPhase(), CObjectType::LOAD_BACKEND);
  EXPECT_FALSE(type.IsNoRefCount());
  EXPECT_EQ(reader->GetTotalErrorCount(), 1);
  ASSERT_EQ(log.Texts(LOG_KESTREL_ERROR).size(), 1u);
  EXPECT_NE(log.Texts(LOG_KESTREL_ERROR)[0].find("Unexpected token: foo, near line: 2"), std::string::npos)
      << log.Texts(LOG_KESTREL_ERROR)[0];
}

TEST(ObjectTypeTest, ReleaseNeverGoesBelow0)
{
  CRecordingType type;
  // The count goes 0, 0, 1, 2, 1, 0, 0, 1. Without the floor it would end at -1.
  type.Release();
  EXPECT_EQ(type.GetRefCount(), 0);
  type.AddRef();
  type.AddRef();
  type.Release();
  EXPECT_EQ(type.GetRefCount(), 1);
  type.Release();
  type.Release();
  EXPECT_EQ(type.GetRefCount(), 0);
  type.AddRef();
  EXPECT_EQ(type.GetRefCount(), 1);
}

// Only the pure operations filled in: every other answer is the 3D base's.
class CPlainType : public C3dObjectType
{
public:
  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}
  void SetBoxes(const Vector4& minimum, const Vector4& maximum) { SetBounds(minimum, maximum); }
  void SetSphere(const Vector4& centre, float radius) { SetBoundingSphere(centre, radius); }
};

TEST(ObjectTypeTest, The3dBaseAnswersNoHitNoHeightNoLimit)
{
  CPlainType type;
  // The instance points back to its type, so the type is declared first and outlives it.
  std::unique_ptr<C3dObject> instance(type.CreateInstance());
  ASSERT_NE(dynamic_cast<C3dVisibleObject*>(instance.get()), nullptr);
  EXPECT_EQ(instance->GetType(), &type);
  EXPECT_EQ(type.GetParts(), nullptr);
  EXPECT_FLOAT_EQ(type.PickDistance({0, 0, 0}, {0, 0, 1}, nullptr, false), -1.0f);
  EXPECT_FLOAT_EQ(type.GetHeightAt(0, 0), -1.0f);
  // The largest float means that no distance is too far.
  EXPECT_EQ(type.GetMaxDistance(), std::numeric_limits<float>::max());
  // The base does not look at the view, so null will do here.
  EXPECT_TRUE(type.IsInFrustum(&instance->GetWorldMatrix(), nullptr));
  EXPECT_FALSE(type.IsAnimated());
  EXPECT_FALSE(type.IsLoaded());
  EXPECT_EQ(type.GetLoadPhase(), CObjectType::LOAD_ANY);
  EXPECT_EQ(type.GetKeyword(), CPersistent::DEFAULT_KEYWORD);

  // A visible instance asks its type: the type's answer is its.
  const Matrix4 view;
  EXPECT_FLOAT_EQ(instance->PickDistance(0, 0, &view, 0, 0, 1, nullptr, false), -1.0f);
}

TEST(ObjectTypeTest, TheBaseBoxComputationZeroesOnlyTheMinimum)
{
  CPlainType type;
  // All values differ from zero, so a field that was reset can be told from one left alone. The
  // box keeps its maximum; the sphere loses both centre and radius.
  type.SetBoxes({-1, -2, -3, -4}, {5, 6, 7, 8});
  type.SetSphere({1, 2, 3, 4}, 9);
  type.ComputeBoundingBox();
  Vector4 bound;
  type.GetBoundsMin(bound);
  EXPECT_EQ(bound, Vector4());
  type.GetBoundsMax(bound);
  EXPECT_EQ(bound, (Vector4{5, 6, 7, 8}));
  type.ComputeBoundingSphere();
  EXPECT_EQ(type.GetBoundingSphereCentre(), Vector4());
  EXPECT_EQ(type.GetBoundingSphereRadius(), 0.0f);
}
} // namespace
