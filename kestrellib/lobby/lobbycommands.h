// The lobby's command kinds that are built, entered in the command prototype table in one place for the lobby
// server and for anything that reads what it sends.
#pragma once

void RegisterLobbyCommandPrototypes();
