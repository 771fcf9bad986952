/*
 * Reads clip files into the application's animation manager, which is fetched on each call, not
 * kept.
 */
#include "scene/animationhandler.h"

#include "animation/animationmanager.h"
#include "scene/meshasset.h"

bool AnimationHandler::LoadAnimation(const CString& file, const CString& name)
{
  CAnimationManager* manager = GetAnimationManager();
  return manager != nullptr && ReadAnimationClip(manager, name.GetCharPtr(), file) != nullptr;
}
