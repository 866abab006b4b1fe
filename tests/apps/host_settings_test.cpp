#include "apps/host_common/host_settings.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace snug {
namespace {

struct SizeCase {
    const char* text;
    std::optional<PixelSize> expected;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class PixelSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PixelSizeText, ParsesOnlySizesAWindowCanHave) {
    const std::optional<PixelSize> size = parsePixelSize(GetParam().text);
    ASSERT_EQ(size.has_value(), GetParam().expected.has_value());
    if (size) {
        EXPECT_EQ(size->width, GetParam().expected->width);
        EXPECT_EQ(size->height, GetParam().expected->height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PixelSizeText,
    ::testing::Values(SizeCase{"1024x768", PixelSize{1024, 768}}, SizeCase{"16x8192", PixelSize{16, 8192}},
                      SizeCase{"15x100", std::nullopt}, SizeCase{"100x8193", std::nullopt},
                      SizeCase{"1024", std::nullopt}, SizeCase{"x768", std::nullopt},
                      SizeCase{"1024x", std::nullopt}, SizeCase{"1024X768", std::nullopt},
                      SizeCase{"-640x480", std::nullopt}, SizeCase{"640x480x2", std::nullopt},
                      SizeCase{" 640x480", std::nullopt}, SizeCase{"99999999999x480", std::nullopt},
                      SizeCase{"", std::nullopt}));

TEST(AssetDir, CommandLineBeatsEnvironmentBeatsTheBuildsFolder) {
    unsetenv("SNUGTAIL_ASSETS");
    EXPECT_EQ(resolveAssetDir(std::nullopt), builtInAssetDir());
    setenv("SNUGTAIL_ASSETS", "", 1);
    EXPECT_EQ(resolveAssetDir(std::nullopt), builtInAssetDir()) << "an empty variable counts as unset";
    setenv("SNUGTAIL_ASSETS", "/from/environment", 1);
    EXPECT_EQ(resolveAssetDir(std::nullopt), "/from/environment");
    EXPECT_EQ(resolveAssetDir(std::string("/from/command/line")), "/from/command/line");
}

TEST(AnalyticsEndpoint, IsOffUnlessTheEnvironmentNamesOne) {
    unsetenv("SNUGTAIL_ANALYTICS_ENDPOINT");
    EXPECT_EQ(analyticsEndpointFromEnvironment(), "");
    setenv("SNUGTAIL_ANALYTICS_ENDPOINT", "http://127.0.0.1:9", 1);
    EXPECT_EQ(analyticsEndpointFromEnvironment(), "http://127.0.0.1:9");
}

} // namespace
} // namespace snug
