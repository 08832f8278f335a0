// One escaper for both kinds of file: content files (standard JSON, UTF-8 kept) and the ASCII files read
// back byte by byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/JsonString.h"

using namespace qv;

namespace {

TEST(JsonString, EachEscapingWritesItsForm) {
    const struct {
        std::string in;
        std::string utf8;
        std::string ascii;
    } cases[] = {
        {"plain", R"("plain")", R"("plain")"},
        {"q\"b\\", R"("q\"b\\")", R"("q\"b\\")"},
        {"\t\n\r", R"("\t\n\r")", R"("\t\n\r")"},
        {"\a\b\f", R"("\u0007\u0008\u000c")", R"("\a\b\f")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\"", "\"\x01\x1f\x7f\""},
        {"\xc3\xa9\xe9\x87\x91", "\"\xc3\xa9\xe9\x87\x91\"", R"("\u00e9\u91d1")"},
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\"", R"("\ud83d\ude00")"},
        {"\xff\xe9\x87", "\"\xff\xe9\x87\"", R"("\u00ff\u00e9\u0087")"},  // not UTF-8: byte by byte
    };
    for (const auto& c : cases) {
        std::string utf8 = "x";
        AppendJsonString(utf8, c.in, JsonEscaping::Utf8);
        EXPECT_EQ(utf8, "x" + c.utf8) << c.in;
        std::string ascii;
        AppendJsonString(ascii, c.in, JsonEscaping::Ascii);
        EXPECT_EQ(ascii, c.ascii) << c.in;
    }
}

// What content files get reads back as the same text with a standard reader.
TEST(JsonString, ContentFormReadsBackWithAStandardReader) {
    std::string all;
    for (int c = 1; c < 128; ++c) all += static_cast<char>(c);
    all += "\xe9\x87\x91\xf0\x9f\x98\x80";
    std::string quoted;
    AppendJsonString(quoted, all, JsonEscaping::Utf8);
    EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), all);
}

}  // namespace
