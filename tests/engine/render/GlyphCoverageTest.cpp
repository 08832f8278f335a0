// The game's font holds a glyph for every character of every text of the string table, in each of its
// languages: nothing a player reads shows as a box.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8

#include "engine/core/FileUtil.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/ui/StringTable.h"

namespace qv::render {
namespace {

TEST(GlyphCoverage, TheFontShowsEveryTextOfEveryLanguage) {
    if (!file::Exists(ImGuiLayer::kCjkFont)) GTEST_SKIP() << "no CJK font on this machine";
    StringTable::LoadFromContent();
    ASSERT_GE(StringTable::Languages().size(), 2u);
    ImFontAtlas atlas;
    ImFont* font = ImGuiLayer::AddGameFont(atlas);
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(atlas.Build());
    size_t checked = 0;
    for (const std::string& text : StringTable::AllTexts()) {
        const char* p = text.c_str();
        const char* end = p + text.size();
        while (p < end) {
            unsigned int c = 0;
            p += ImTextCharFromUtf8(&c, p, end);
            if (c < 0x20) continue;
            EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                << "U+" << std::hex << c << " of \"" << text << "\"";
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000u);
    StringTable::Clear();
}

}  // namespace
}  // namespace qv::render
