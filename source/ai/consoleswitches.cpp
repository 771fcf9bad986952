/*
 * Keeps three independent on/off flags for the whole process, all off at start and changed only
 * through their setters here.
 */
#include "ai/consoleswitches.h"

namespace
{
bool s_AcceptAction = false;
bool s_YesMen = false;
bool s_SuperiorEspionage = false;
} // namespace

bool IsAcceptActionOn() { return s_AcceptAction; }
void SetAcceptAction(bool on) { s_AcceptAction = on; }
bool IsYesMenOn() { return s_YesMen; }
void SetYesMen(bool on) { s_YesMen = on; }
bool IsSuperiorEspionageOn() { return s_SuperiorEspionage; }
void SetSuperiorEspionage(bool on) { s_SuperiorEspionage = on; }
