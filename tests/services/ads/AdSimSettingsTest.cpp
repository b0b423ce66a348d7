/*
 * Checks how a line of text changes the ad simulator's settings. The text is a comma-separated
 * list of KEY=VALUE entries, where a key may be narrowed by a network, a format or both. Apply
 * returns an empty string on success and otherwise the reason for the refusal, in which case the
 * settings stay as they were. Accepted entries take effect in order, so a later one can override
 * an earlier one.
 */
#include <gtest/gtest.h>

#include "services/ads/AdSimSettings.h"

namespace vorn {
namespace {

struct BadCase {
    const char* text;
    const char* error;
};

class BadSettings : public ::testing::TestWithParam<BadCase> {};

// The banner fill is first set to 0.25, a value no case writes, so both a partial change and a
// reset to defaults would be noticed. The whole message is compared, so rewording one in the
// parser means changing the table as well.
TEST_P(BadSettings, AreRefusedWithAReasonAndChangeNothing) {
    AdSimSettings s;
    s.primary[AdFormat::Banner].fill = 0.25;
    EXPECT_EQ(s.Apply(GetParam().text), GetParam().error);
    EXPECT_EQ(s.primary[AdFormat::Banner].fill, 0.25);
    EXPECT_EQ(s.primary[AdFormat::Rewarded].show, AdShowOutcome::Completed);
}

// Tests are named by index because the texts hold characters such as '=' that a test name may not
// contain; inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Text, BadSettings,
    ::testing::Values(
        BadCase{"fill=2", "'fill' needs a number from 0 to 1, not '2'"},
        BadCase{"fill=lots", "'fill' needs a number from 0 to 1, not 'lots'"},
        BadCase{"latency=-1", "'latency' needs a number of seconds, not '-1'"},
        BadCase{"duration=0", "'duration' needs a positive number of seconds, not '0'"},
        BadCase{"rewarded=maybe", "'rewarded' needs completed, skipped, closed or failed, not 'maybe'"},
        BadCase{"banner=skipped", "'banner': a banner is either completed (displayed) or closed, not skipped"},
        BadCase{"secondary.banner.fill=1", "the secondary network has no banner placement"},
        BadCase{"speed=3", "unknown setting 'speed'"},
        BadCase{"primary.interstitial.fill.x=1", "unknown setting 'primary.interstitial.fill.x'"},
        BadCase{"fill", "'fill' is not KEY=VALUE"}, BadCase{"fill=", "'fill' has no value"},
        BadCase{"fill=1,,latency=1", "an empty entry in 'fill=1,,latency=1'"},
        BadCase{"primary.init=failed", "'init' can only be set for the secondary network (secondary.init)"},
        BadCase{"secondary.init=maybe", "'secondary.init' needs ok or failed, not 'maybe'"},
        BadCase{"rewarded.init_latency=1",
                "'init_latency' belongs to a network, not to a format, in 'rewarded.init_latency'"},
        BadCase{"error=gone", "'error' needs nofill, network, internal, invalid or timeout, not 'gone'"},
        // A good entry before a bad one is not applied either.
        BadCase{"banner.fill=1,late=7", "'late' needs a number from 0 to 1, not '7'"}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(AdSimSettingsText, TheExampleOfTheHelpSetsEveryFormatAndTheRewardedOutcome) {
    AdSimSettings s;
    ASSERT_EQ(s.Apply("fill=1,latency=0.5,rewarded=completed"), "");
    for (AdFormat f : kAllAdFormats) {
        EXPECT_EQ(s.primary[f].fill, 1);
        EXPECT_EQ(s.primary[f].latency, 0.5);
    }
    // Keys without a network reach the secondary one too.
    EXPECT_EQ(s.secondary[AdFormat::Rewarded].show, AdShowOutcome::Completed);
}

TEST(AdSimSettingsText, ScopesReachOnlyTheirNetworkAndFormat) {
    AdSimSettings s;
    // Spaces around entries, keys and values are ignored.
    ASSERT_EQ(s.Apply(" secondary.interstitial.fill = 0 , primary.rewarded=skipped, interstitial.latency=2,"
                      "show=failed, secondary.init=failed, init_latency=1.5, duplicate=0.5 "),
              "");
    EXPECT_EQ(s.secondary[AdFormat::Interstitial].fill, 0);
    // The zero above was scoped to the secondary network, so the primary fill keeps its default of
    // 1.
    EXPECT_EQ(s.primary[AdFormat::Interstitial].fill, 1);
    // A format without a network applies to both, so both interstitials get 2 while the rewarded
    // latency stays at 0.5.
    EXPECT_EQ(s.primary[AdFormat::Interstitial].latency, 2);
    EXPECT_EQ(s.secondary[AdFormat::Interstitial].latency, 2);
    EXPECT_EQ(s.primary[AdFormat::Rewarded].latency, 0.5);
    // The later bulk outcome wins over the earlier scoped one; banners keep theirs.
    EXPECT_EQ(s.primary[AdFormat::Rewarded].show, AdShowOutcome::Failed);
    EXPECT_EQ(s.primary[AdFormat::Banner].show, AdShowOutcome::Completed);
    EXPECT_TRUE(s.secondary.initFails);
    // Without a prefix, init_latency reaches both networks, whereas init itself is accepted only
    // with the secondary prefix.
    EXPECT_EQ(s.primary.initLatency, 1.5);
    EXPECT_EQ(s.secondary.initLatency, 1.5);
    EXPECT_EQ(s.primary[AdFormat::AppOpen].duplicate, 0.5);
}

// Wholly blank text counts as success, unlike an empty entry between two commas, which is refused.
TEST(AdSimSettingsText, EmptyTextChangesNothing) {
    AdSimSettings s;
    EXPECT_EQ(s.Apply(""), "");
    EXPECT_EQ(s.Apply("   "), "");
    EXPECT_EQ(s.primary[AdFormat::Banner].latency, 0.5);
}

}  // namespace
}  // namespace vorn
