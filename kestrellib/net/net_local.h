// What the session's transports share inside the networking folder.
#pragma once

#include "core/log.h"

// The transports' log lines name their source "server".
#define SERVER_LOG(category) KLOG_AT("server", __LINE__, (category))
