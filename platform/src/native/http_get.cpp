/*
 * Makes one GET with httplib and folds the outcome into an optional: the body for a 200, otherwise
 * nullopt with the reason written through error when that pointer is not null.
 */
#include "http_get.hpp"

#include <httplib.h>

#include <fmt/format.h>

namespace platform {

std::optional<std::string> http_get(const std::string& host, int port, const std::string& path,
                                    double timeout_seconds, std::string* error) {
    httplib::Client client(host, port);
    const auto seconds = static_cast<time_t>(timeout_seconds);
    // httplib takes whole seconds and the remaining microseconds apart: 2.5 becomes 2 and 500000.
    const auto micros = static_cast<time_t>((timeout_seconds - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    auto answer = client.Get(path);
    if (!answer) {
        const auto why = answer.error();
        if (error)
            *error = why == httplib::Error::Read
                         ? fmt::format("no answer within {} s", timeout_seconds)
                         : httplib::to_string(why);
        return std::nullopt;
    }
    // Other success codes end here too: a 204 is reported as "the server answered 204".
    if (answer->status != 200) {
        if (error) *error = fmt::format("the server answered {}", answer->status);
        return std::nullopt;
    }
    return answer->body;
}

}  // namespace platform
