// SPDX-License-Identifier: MIT
// The templates of the files made from the settings table: their markers filled in, and a
// template that lost, doubled or misspelt a marker refused with the marker's name.
#include <Template.h>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace {

const std::map<std::string, Lines> kBlocks{{"one", {"a", "", "b"}}, {"two", {}}};

TEST(Template, MarkersBecomeTheirBlocksIndentedAsTheMarker) {
    EXPECT_EQ(fillTemplate("head\n  <!-- generated: one -->\n# generated: two\ntail\n", kBlocks),
              "head\n  a\n\n  b\ntail\n");
}

std::string refusal(const std::string& text) {
    try {
        fillTemplate(text, kBlocks);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "accepted";
}

TEST(Template, RefusesAMissingDoubledOrUnknownMarker) {
    EXPECT_EQ(refusal("generated: one\n"), "the marker \"two\" is missing");
    EXPECT_EQ(refusal("generated: one\ngenerated: two\ngenerated: one\n"),
              "the marker \"one\" is given twice");
    EXPECT_EQ(refusal("generated: one\ngenerated: two\ngenerated: three\n"),
              "no block is generated for the marker \"three\"");
}

} // namespace
