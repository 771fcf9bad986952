/*
 * Draws the gathered objects between two optional hooks; the list holds borrowed pointers and
 * stays filled after Draw, so Clear must run before the next gathering.
 */
#include "scene/batchedmapobjects.h"

#include "scene/graphicalobject.h"

BatchedMapObjects& BatchedMapObjects::Get()
{
  static BatchedMapObjects objects;
  return objects;
}

void BatchedMapObjects::Draw(CGraphics* graphics, IDirect3DDevice9* device)
{
  if (m_Objects.empty())
    return;
  if (m_Begin)
    m_Begin(graphics, device);
  for (CGraphicalObject* object : m_Objects)
    object->Render(graphics, device, &object->GetWorldMatrix(), object->GetTime(), object->GetFrame(), 0);
  if (m_End)
    m_End(graphics, device);
}
