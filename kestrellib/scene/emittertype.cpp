/*
 * Reads the members of an emitter block and turns each string key into a particle type, either
 * found in the graphics object's table or created, filled from its block and added there. The
 * resulting list and longest start time steer the groups that CreateInstance makes.
 */
#include "scene/emittertype.h"

#include "core/log.h"
#include "scene/emittergroup.h"
#include "scene/graphics.h"
#include "scene/particletype.h"
#include "script/scriptreader.h"

#include <algorithm>

namespace
{
int32_t s_EmitterTypes = 0;
}

CEmitterType::CEmitterType(CGraphics* graphics) : m_Graphics(graphics), m_RunningNumber(s_EmitterTypes++) {}

void CEmitterType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != TOKEN_STRING)
  {
    C3dObjectType::ReadMember(reader, key);
    return;
  }
  const CString name = reader.GetKeyToken().GetText();
  if (m_Graphics == nullptr)
  {
    // No table to file a new particle type in.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return;
  }
  CObjectType* known = m_Graphics->FindObjectType(name);
  CParticleType* type = nullptr;
  if (known != nullptr)
  {
    // Null when the name belongs to another kind of object. Its block is still skipped, so that
    // reading resumes behind it.
    type = dynamic_cast<CParticleType*>(known);
    // A known name's block is passed whole, nested braces and all.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    if (type == nullptr)
    {
      KLOG(LOG_KESTREL_ERROR) << "Emitter type " << GetName() << ": " << name << " is no particle type"
                              << reader.GetLocation() << std::endl;
      return;
    }
  }
  else
  {
    type = new CParticleType(name, m_Graphics);
    if (reader.HasUnreadBlock())
      reader.ReadObject(*type);
    type->Load(m_Graphics);
    m_Graphics->AddObjectType(type);
    // Taken after the block was read, since the block may set the start time.
    m_LongestTime = std::max(m_LongestTime, type->GetStartTime());
  }
  m_ParticleTypes.Append(type);
}

C3dObject* CEmitterType::CreateInstance() { return new CEmitterGroup(this); }
