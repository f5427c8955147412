#pragma once
// One GET of a loopback http:// address, bounded by a timeout.
#include <optional>
#include <string>

namespace platform {

/// The body of a 200 answer, or nothing with the reason (unreachable, timed out, another status).
std::optional<std::string> http_get(const std::string& host, int port, const std::string& path,
                                    double timeout_seconds, std::string* error);

}  // namespace platform
