/*
 * Checks the UTF-8 helpers behind text editing: stepping between characters by byte offset,
 * cutting text by character count, and filtering input before it is appended. Offsets are in bytes
 * while counts and indexes are in code points, and the samples mix lengths of 1 to 4 bytes to keep
 * the two apart.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Utf8.h"

using namespace qv;

namespace {

TEST(Utf8Test, BoundariesStepOverWholeCodePoints) {
    const std::string s = "aé中😀";  // 1, 2, 3 and 4 bytes
    EXPECT_EQ(utf8::CodePointCount(s), 4u);
    // Running sums of the byte lengths: 1, 1 + 2, 3 + 3, 6 + 4.
    const size_t offsets[] = {0, 1, 3, 6, 10};
    for (size_t i = 0; i + 1 < std::size(offsets); ++i) {
        EXPECT_EQ(utf8::NextBoundary(s, offsets[i]), offsets[i + 1]);
        EXPECT_EQ(utf8::PrevBoundary(s, offsets[i + 1]), offsets[i]);
        EXPECT_EQ(utf8::OffsetOfIndex(s, i), offsets[i]);
    }
    // At either end, and for an index past the end, the result stays within the string.
    EXPECT_EQ(utf8::NextBoundary(s, 10), 10u);
    EXPECT_EQ(utf8::PrevBoundary(s, 0), 0u);
    EXPECT_EQ(utf8::OffsetOfIndex(s, 99), 10u);
    EXPECT_EQ(utf8::Truncate(s, 3), "aé中");
}

TEST(Utf8Test, AppendPrintableDropsControlsAndMalformedSequences) {
    // The sample beyond U+10FFFF is split into two literals because the b of "big" would otherwise
    // be read as another hex digit.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"tab\tnew\nline\r", "tabnewline"},
        {"del\x7f", "del"},
        {"\xc2\x85next", "next"},                // C1 control U+0085
        {"bad\xff\xfe", "bad"},                  // never valid bytes
        {"\x80lone", "lone"},                    // stray continuation
        {"\xc0\xafover", "over"},                // overlong '/'
        {"\xed\xa0\x80surrogate", "surrogate"},  // U+D800
        {"cut\xe4\xb8", "cut"},                  // sequence cut short
        {"\xf4\x90\x80\x80"
         "big",
         "big"},  // beyond U+10FFFF
        {"ok中文", "ok中文"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The text is appended, so out starts empty for each case; the huge limit means no limit.
        utf8::AppendPrintable(out, c.in, std::numeric_limits<size_t>::max());
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::string limited;
    // The limit and the result count code points: 2 are appended, though they take 6 bytes.
    EXPECT_EQ(utf8::AppendPrintable(limited, "中文字", 2), 2u);
    EXPECT_EQ(limited, "中文");
}

}  // namespace
