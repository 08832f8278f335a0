#include "engine/render/Gl.h"

#include "engine/render/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <imgui.h>

#include <array>
#include <cstdio>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/render/Glsl.h"
#include "engine/render/Window.h"
#include "engine/ui/StringTable.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// The page fetches the full font and puts it where the game looks for it (web/pre.js).
EM_JS(void, qv_fetch_full_font, (), {
    if (Module.qvFetchFullFont) Module.qvFetchFullFont();
});
#endif

namespace qv::render {
namespace {

// Characters texts needed this frame that the atlas lacks; a few are enough to act on.
std::array<unsigned int, 32> g_missing{};
int g_missingCount = 0;
// Every character the atlas should hold: the common ones (or the page's list), the string table's, and
// those texts needed since.
ImFontGlyphRangesBuilder g_wanted;
bool g_wantedReady = false;

// The page font's list of characters: one range a line, "4e00-4e01" in hexadecimal.
bool ReadRanges(const char* path, ImFontGlyphRangesBuilder& into) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    unsigned int first = 0, last = 0;
    while (std::fscanf(f, "%x-%x", &first, &last) == 2)
        for (unsigned int c = first; c <= last && c <= IM_UNICODE_CODEPOINT_MAX; ++c)
            into.AddChar(static_cast<ImWchar>(c));
    std::fclose(f);
    return true;
}

}  // namespace

ImGuiLayer::~ImGuiLayer() {
    Shutdown();
}

void ImGuiLayer::NoteMissing(unsigned int c) {
    for (int i = 0; i < g_missingCount; ++i)
        if (g_missing[i] == c) return;
    if (g_missingCount < static_cast<int>(g_missing.size())) g_missing[g_missingCount++] = c;
}

void ImGuiLayer::Init(Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's working folder
    io.LogFilename = nullptr;
    // ImGui only paints here; the game owns the cursor.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    BuildFont();
    if (!_cjk) Log::Warning(std::string("CJK font not found (") + kCjkFont + "): Chinese text will not show");
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    ImGui_ImplOpenGL3_Init(kGlslVersion);
    _initialised = true;
}

ImFont* ImGuiLayer::AddGameFont(ImFontAtlas& atlas) {
    const char* path = file::Exists(kCjkFont) ? kCjkFont : file::Exists(kPageFont) ? kPageFont : nullptr;
    if (!path) return nullptr;
    if (!g_wantedReady) {
        if (!ReadRanges(kPageFontRanges, g_wanted))
            g_wanted.AddRanges(atlas.GetGlyphRangesChineseSimplifiedCommon());
        g_wantedReady = true;
    }
    for (const std::string& text : StringTable::AllTexts()) g_wanted.AddText(text.c_str());
    // The ranges must outlive the atlas's build.
    static ImVector<ImWchar> ranges;
    ranges.clear();
    g_wanted.BuildRanges(&ranges);
    ImFontConfig config;
    config.FontNo = 0;
    config.OversampleH = 1;  // keeps the atlas of a few thousand glyphs small
    return atlas.AddFontFromFileTTF(path, kFontPixels, &config, ranges.Data);
}

void ImGuiLayer::BuildFont() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    _full = file::Exists(kCjkFont);
    _font = AddGameFont(atlas);
    _cjk = _font != nullptr;
    if (!_font) {
        ImFontConfig config;
        config.SizePixels = kFontPixels;
        _font = atlas.AddFontDefault(&config);
    }
    atlas.Build();
}

void ImGuiLayer::Shutdown() {
    // Makes a second call, such as the destructor's after an explicit Shutdown, do nothing.
    if (!_initialised) return;
    // The backends go first because they still use the ImGui context that DestroyContext frees.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _initialised = false;
    _font = nullptr;
}

// The characters texts missed go into the atlas, made again from the font at hand; those it lacks
// too wait for the full font, which the page is asked for once. A character not even the full font
// has is tried once only.
void ImGuiLayer::AddMissing() {
    bool added = false;
    for (int i = 0; i < g_missingCount; ++i) {
        const auto c = static_cast<ImWchar>(g_missing[i]);
        if (!g_wanted.GetBit(c)) {
            g_wanted.AddChar(c);
            added = true;
        } else if (!_full) {
            _needsFull = true;  // in the atlas's list, yet not in its font
        }
    }
    g_missingCount = 0;
    if (!_cjk) return;
    const bool fullArrived = !_full && _fullAsked && file::Exists(kCjkFont);
    if (added || fullArrived) {
        BuildFont();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    if (_needsFull && !_full && !_fullAsked) {
#ifdef __EMSCRIPTEN__
        qv_fetch_full_font();
#endif
        _fullAsked = true;
    }
}

void ImGuiLayer::BeginFrame() {
    // While the full font is on its way, whether it came.
    if (g_missingCount > 0 || (_fullAsked && !_full && file::Exists(kCjkFont))) AddMissing();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    Draw(Finish());
}

ImDrawData* ImGuiLayer::Finish() {
    ImGui::Render();
    return ImGui::GetDrawData();
}

void ImGuiLayer::Draw(ImDrawData* data) {
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace qv::render
