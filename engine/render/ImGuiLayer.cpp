#include "engine/render/Gl.h"

#include "engine/render/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/render/Glsl.h"
#include "engine/render/Window.h"
#include "engine/ui/StringTable.h"

namespace qv::render {

ImGuiLayer::~ImGuiLayer() {
    Shutdown();
}

void ImGuiLayer::Init(Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's working folder
    io.LogFilename = nullptr;
    // ImGui only paints here; the game owns the cursor.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    _font = AddGameFont(*io.Fonts);
    _cjk = _font != nullptr;
    if (!_font) {
        Log::Warning(std::string("CJK font not found (") + kCjkFont + "): Chinese text will not show");
        ImFontConfig config;
        config.SizePixels = kFontPixels;
        _font = io.Fonts->AddFontDefault(&config);
    }
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    ImGui_ImplOpenGL3_Init(kGlslVersion);
    _initialised = true;
}

ImFont* ImGuiLayer::AddGameFont(ImFontAtlas& atlas) {
    if (!file::Exists(kCjkFont)) return nullptr;
    // The ranges must outlive the atlas's build.
    static ImVector<ImWchar> ranges;
    ranges.clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesChineseSimplifiedCommon());
    for (const std::string& text : StringTable::AllTexts()) builder.AddText(text.c_str());
    builder.BuildRanges(&ranges);
    ImFontConfig config;
    config.FontNo = 0;
    config.OversampleH = 1;  // keeps the 3,000-glyph atlas at 1024 x 1024
    return atlas.AddFontFromFileTTF(kCjkFont, kFontPixels, &config, ranges.Data);
}

void ImGuiLayer::Shutdown() {
    if (!_initialised) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _initialised = false;
    _font = nullptr;
}

void ImGuiLayer::BeginFrame() {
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
