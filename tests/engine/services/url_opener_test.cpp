/*
 * Checks which strings IsWebAddress accepts, with a table of short addresses and then two long
 * ones on either side of the length limit.
 */
#include "engine/services/url_opener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the terms dialog may hand to the system to open: web addresses only, nothing that a
// browser launcher could take for an option, a file or another program.
TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* text;
        bool web;
    };
    // The match is strict: the scheme must be in lower case, a port needs digits but six are too
    // many, and user names, quotes, spaces, control characters and raw non-ASCII bytes are
    // refused, while the percent-encoded %20 passes.
    for (const Case& c : {
             Case{"https://grapple-arena.example/terms", true},
             Case{"http://example.org", true},
             Case{"https://example.org:8443/a/b?x=1&y=%20#top", true},
             Case{"https://example.org?q", true},
             Case{"", false},
             Case{"example.org/terms", false},
             Case{"HTTPS://example.org", false},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"https://", false},
             Case{"https://-x.org", false},
             Case{"https://example.org:/", false},
             Case{"https://example.org:123456/", false},
             Case{"https://user@example.org/", false},
             Case{"https://example.org/a b", false},
             Case{"https://example.org/a\"b", false},
             Case{"https://example.org/a'b", false},
             Case{"https://example.org/a`id`", false},
             Case{"https://example.org/\n--help", false},
             Case{"https://exa\x01mple.org", false},
             Case{"https://example.org/caf\xc3\xa9", false},
         })
        EXPECT_EQ(engine::IsWebAddress(c.text), c.web) << c.text;
    // The part before the padding is 20 characters long, so the two addresses have 1920 and 2020
    // characters and the limit lies between them.
    EXPECT_TRUE(engine::IsWebAddress("https://example.org/" + std::string(1900, 'a')));
    EXPECT_FALSE(engine::IsWebAddress("https://example.org/" + std::string(2000, 'a'))) << "too long";
}

}  // namespace
