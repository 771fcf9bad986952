// The mesh render queues: mesh objects asked to render append themselves to a queue under their type, and
// the owner of the frame draws a queue in one pass, type by type, choosing each object's level of detail by
// its distance to the camera and changing effects, textures and buffers only where the parts differ. The
// queues hold plain pointers: a queued object must live until its queue is cleared.
#pragma once

#include <cstdint>
#include <vector>

class CCamera;
class CGraphics;
class CZorMeshObject;
class CZorMeshType;
class IDirect3DDevice9;

constexpr int32_t MESH_QUEUE_COUNT = 3;

// Appends an entry for the type to every queue; answers its index, the type's slot.
int32_t RegisterMeshType(CZorMeshType* type);
// The slot's entries forget their type and objects (the type goes); the slot stays taken.
void ForgetMeshType(int32_t slot);
// The object leaves every queue (it goes).
void ForgetQueuedMeshObject(const CZorMeshObject* object);
// Appends the object to its type's entry; false for a queue other than 0 to 2 or a type without a slot.
bool QueueMeshObject(int32_t queue, CZorMeshObject* object);
// Empties every entry of the queue; the entries stay.
void ClearMeshQueue(int32_t queue);
bool AnyMeshQueued();
// The objects queued in a queue under a slot, in their order; empty for a queue or slot that is none.
const std::vector<CZorMeshObject*>& GetQueuedMeshObjects(int32_t queue, int32_t slot);
// Draws the queue with the camera, only while the graphics object renders a view; the queue keeps its
// objects.
void DrawMeshQueue(CGraphics* graphics, IDirect3DDevice9* device, const CCamera* camera, int32_t queue);
