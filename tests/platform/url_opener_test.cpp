// Outside links: only https addresses are handed on (a headless run logs them), anything else
// is refused with a line naming it, and the accepted ones are kept in order.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "platform/url_opener.hpp"

namespace {

using platform::UrlOpener;

// Checks which addresses the static UrlOpener accepts, what it logs for them and what it keeps.
// Each test captures the log around Open, then compares the return value, the logged text and the
// opened list. That list outlives a single test, so the fixture clears it before and after.
class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override { UrlOpener::clear_opened(); }
    void TearDown() override { UrlOpener::clear_opened(); }
};

TEST_F(UrlOpenerTest, AnHttpsAddressIsLoggedInAHeadlessRunAndRecorded) {
    engine::log::begin_capture();
    EXPECT_TRUE(UrlOpener::Open("https://example.org/privacy"));
    // The scheme is matched without regard to case, and the address is logged and recorded exactly
    // as given.
    EXPECT_TRUE(UrlOpener::Open("HTTPS://store.example.com/app?id=7"));
    const std::string logged = engine::log::end_capture();
    EXPECT_NE(logged.find("open url: https://example.org/privacy"), std::string::npos) << logged;
    EXPECT_NE(logged.find("open url: HTTPS://store.example.com/app?id=7"), std::string::npos)
        << logged;
    EXPECT_EQ(UrlOpener::opened(),
              (std::vector<std::string>{"https://example.org/privacy",
                                        "HTTPS://store.example.com/app?id=7"}));
}

TEST_F(UrlOpenerTest, EverythingElseIsRefusedWithItsAddress) {
    // Covers other schemes, a missing scheme, a missing host, and spaces or line breaks that would
    // make the address or its log line ambiguous.
    const char* const refused[] = {"http://example.org",
                                   "file:///etc/passwd",
                                   "javascript:alert(1)",
                                   "example.org",
                                   "https://",
                                   "https:///path",
                                   "https://a b.example",
                                   "",
                                   " https://example.org",
                                   "https://example.org/\nrm"};
    for (const char* url : refused) {
        // Captured afresh for each address, so one refusal's line cannot pass for the next.
        engine::log::begin_capture();
        EXPECT_FALSE(UrlOpener::Open(url)) << url;
        const std::string logged = engine::log::end_capture();
        EXPECT_NE(logged.find("refused"), std::string::npos) << url;
        EXPECT_NE(logged.find(url), std::string::npos) << url << ": " << logged;
        EXPECT_EQ(logged.find("open url: "), std::string::npos) << url;
    }
    EXPECT_TRUE(UrlOpener::opened().empty());
}

}  // namespace
