#pragma once
#include <string>

struct ImFont;
struct ImFontAtlas;
struct ImDrawData;

namespace qv::render {

class Window;

// Dear ImGui on the window's GL context, with a CJK-capable font so that server texts in Chinese show.
// The atlas holds the common characters (on the page: those of the game's texts, listed beside the
// page's font); a text that needs one it lacks (a typed name, a server's text) has the atlas made again
// with it. The page's own font has only the game's texts and the common characters: the full font is
// fetched the first time a text needs one that font lacks.
class ImGuiLayer {
  public:
    static constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr const char* kPageFont = "/fonts/ui.ttf";
    static constexpr const char* kPageFontRanges = "/fonts/ui.ranges";
    static constexpr float kFontPixels = 20.f;

    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void Init(Window& window);
    // Adds the game's font to an atlas: the common Chinese characters (on the page, those of the game's
    // texts), every character of the string table's texts in every language, and those texts needed
    // since; from the full font when it is here, else the page's. Null when neither is.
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
    // Whether the atlas comes from the full font.
    bool HasFullFont() const { return _full; }
    // A text drawn this frame needed this character, which the atlas lacks.
    static void NoteMissing(unsigned int c);

  private:
    void BuildFont();
    void AddMissing();

    bool _initialised = false;
    bool _cjk = false;
    bool _full = false;
    bool _needsFull = false;  // a text needs a character only the full font has
    bool _fullAsked = false;  // the page was asked to fetch the full font
    ImFont* _font = nullptr;
};

}  // namespace qv::render
