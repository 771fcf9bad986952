/*
 * Builds a new local session from the header's constants and gives it to the caller to own.
 */
#include "ingame/idlesession.h"

#include "net/session.h"

std::unique_ptr<CSession> MakeIdleSession()
{
  return std::make_unique<CSession>(INITIAL_SESSION_NAME, INITIAL_SESSION_ADDRESS, SESSION_KIND_LOCAL,
                                    INITIAL_SESSION_PORT, INITIAL_SESSION_CONNECTIONS, 0, 0, CVersion());
}
