/*
 * Pins each public page's exact address, and checks that a string that fails to parse yields no
 * URL at all rather than an invalid one.
 */
#include "app/AppLinks.h"

#include <gtest/gtest.h>

using namespace tellhaven;

TEST(AppLinksTest, EachPageIsASecureAddressOnTheSite) {
    EXPECT_EQ(AppLinks::help()->toString(), "https://ardenwick.com/tellhaven/support.html");
    EXPECT_EQ(AppLinks::privacy()->toString(), "https://ardenwick.com/tellhaven/privacy.html");
    EXPECT_EQ(AppLinks::terms()->toString(), "https://ardenwick.com/tellhaven/terms.html");
    EXPECT_EQ(AppLinks::tip()->toString(), "https://ardenwick.com/tellhaven/tip");
}

TEST(AppLinksTest, AnAddressThatDoesNotParseIsNone) {
    EXPECT_EQ(AppLinks::page(":bad path with spaces\x01"), std::nullopt);
}
