#include "http_get.hpp"

namespace platform {

// A page may only fetch what its server allows, and never synchronously from a frame: the
// browser build takes its remote values from the bundled defaults and the cache.
std::optional<std::string> http_get(const std::string& host, int port, const std::string& path,
                                    double, std::string* error) {
    if (error)
        *error = "the browser build fetches nothing over HTTP (asked for http://" + host + ":" +
                 std::to_string(port) + path + ")";
    return std::nullopt;
}

}  // namespace platform
