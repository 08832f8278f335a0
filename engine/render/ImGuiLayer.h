#pragma once
#include <string>

struct ImFont;
struct ImFontAtlas;
struct ImDrawData;

namespace qv::render {

class Window;

// Dear ImGui on the window's GL context, with a CJK-capable font so that server texts in Chinese show.
class ImGuiLayer {
  public:
    static constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr float kFontPixels = 20.f;

    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void Init(Window& window);
    // Adds the game's font to an atlas: the common Chinese characters and every character of the string
    // table's texts, in every language; null when the CJK font file is missing.
    static ImFont* AddGameFont(ImFontAtlas& atlas);
    void Shutdown();
    void BeginFrame();
    void EndFrame();
    // EndFrame in two steps: the frame's finished draw lists, then drawing them.
    ImDrawData* Finish();
    void Draw(ImDrawData* data);
    ImFont* Font() const { return _font; }
    // False when the CJK font was missing and ImGui's own (Latin only) font stands in.
    bool HasCjkFont() const { return _cjk; }

  private:
    bool _initialised = false;
    bool _cjk = false;
    ImFont* _font = nullptr;
};

}  // namespace qv::render
