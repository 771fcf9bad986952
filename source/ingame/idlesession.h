// The idle session: the local session a screen controller keeps while no network game is looked for, joined or
// hosted.
#pragma once

#include <cstdint>
#include <memory>

class CSession;

inline constexpr const char* INITIAL_SESSION_NAME = "InitialSession";
inline constexpr const char* INITIAL_SESSION_ADDRESS = "NoAdress";
inline constexpr int32_t INITIAL_SESSION_PORT = 666;
inline constexpr int32_t INITIAL_SESSION_CONNECTIONS = 32;

std::unique_ptr<CSession> MakeIdleSession();
