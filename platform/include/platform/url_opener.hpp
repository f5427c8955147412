#pragma once
// Outside links (the privacy page, store pages). Only https addresses are opened; anything
// else is refused with an error line naming it. A window run hands the address to the system,
// a headless run logs "open url: <address>".
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
  public:
    /// True when the address was accepted and handed on.
    static bool Open(const std::string& url);
    /// The addresses accepted so far, in order (tests read them).
    static const std::vector<std::string>& opened();
    static void clear_opened();
    /// Whether `url` may be opened: it starts with "https://" (any letter case) and has a host.
    static bool allowed(const std::string& url);
};

}  // namespace platform
