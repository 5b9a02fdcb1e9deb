/*
 * Checks collectionPageUrl: a host without a scheme gets http, an explicit http or https is kept,
 * a port and surrounding spaces are handled, each result has the same fixed path, and an empty
 * host gives an empty URL.
 */
#include <gtest/gtest.h>

#include "passage_collection/engine/collection_page.h"

using namespace dalvenne;

TEST(CollectionPage, AHostWithoutASchemeMeansHttp) {
    struct Case { const char *host; const char *url; };
    const Case cases[] = {
        {"127.0.0.1:8765", "http://127.0.0.1:8765/dalvenne/index.php"},
        {"example.org", "http://example.org/dalvenne/index.php"},
        {"example.org:8080", "http://example.org:8080/dalvenne/index.php"},
        {"http://example.org", "http://example.org/dalvenne/index.php"},
        {"https://example.org", "https://example.org/dalvenne/index.php"},
        {" example.org ", "http://example.org/dalvenne/index.php"},
        {"", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(collectionPageUrl(c.host), QUrl(c.url)) << c.host;
}
