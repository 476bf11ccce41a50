// The link opener hands web addresses to the system and refuses every other scheme.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "LogLines.h"
#include "platform/links/LinkOpener.h"

namespace {
// Runs a table of addresses through RecordingLinkOpener, which keeps the accepted ones in a list
// that can be inspected. An address passes only with an http or https scheme, in upper or lower
// case, and with something after the "://".
struct LinkCase {
    const char* name;
    const char* url;
    bool opened;
};
const LinkCase LinkCases[] = {
    {"Http", "http://example.org/a b", true},
    {"Https", "https://example.org/?q=1&r=2", true},
    {"UpperCaseScheme", "HTTPS://example.org", true},
    {"File", "file:///etc/passwd", false},
    {"Javascript", "javascript:alert(1)", false},
    {"OptionLike", "--help", false},
    {"SchemeOnly", "https://", false},
    {"Empty", "", false},
    {"NoScheme", "example.org", false},
};
}  // namespace

class LinkOpenerScheme : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkOpenerScheme, OnlyHttpAndHttpsAddressesReachTheSystemAndOthersAreLogged) {
    LogLines log;
    platform::RecordingLinkOpener opener;
    const LinkCase& c = GetParam();
    EXPECT_EQ(opener.Open(c.url), c.opened);
    EXPECT_EQ(opener.Opened().size(), c.opened ? 1u : 0u);
    if (c.opened) {
        EXPECT_EQ(opener.Opened()[0], c.url);
    }
    // The log is checked in both directions: a refusal must leave this line, and an accepted
    // address must not.
    EXPECT_EQ(log.Has("link opener: refused an address that is not http or https"), !c.opened);
}

INSTANTIATE_TEST_SUITE_P(Addresses, LinkOpenerScheme, ::testing::ValuesIn(LinkCases),
                         [](const auto& info) { return std::string(info.param.name); });
