// Renders the demo scene through SDL's offscreen video driver (a real GL context, no display) and
// checks what a player would see: the cube where the camera says it is, a bar filled to its amount, a
// label's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <stb_image.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Content.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/GameView.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/WorldText.h"
#include "tests/support/TempDir.h"

// Mesa and SDL keep a few allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libEGL_mesa\nleak:libSDL2\nleak:"
           "libdbus\n"
           "leak:libLLVM\nleak:libglapi\n";
}

namespace qv {
namespace {

using render::Image;

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& image, Vec2 screen) {
    // Screen positions count from the bottom-left; image rows from the top.
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
    const uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

int DifferingPixels(const Image& a, const Image& b, Vec2 centre, int halfWidth, int halfHeight) {
    int count = 0;
    for (int dy = -halfHeight; dy <= halfHeight; ++dy) {
        for (int dx = -halfWidth; dx <= halfWidth; ++dx) {
            const Vec2 p = centre + Vec2(dx, dy);
            const Rgb u = At(a, p), v = At(b, p);
            if (std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) > 60) ++count;
        }
    }
    return count;
}

// The GL driver is unloaded when the window closes, and then the leak report cannot name the library
// an allocation came from (so no suppression matches it): keep every loaded library loaded.
int PinLibrary(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

class RenderSmokeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    void SetUp() override {
        Application::SetPersistentDataPath(_dir.String());
        Content::InstallPreparer();
        engine.Scenes().SetBuildList({{"Demo", "scenes/Demo.scene.json", {}}});
        engine.Scenes().LoadScene("Demo");
        ASSERT_NE(GameObject::Find("Primitives/Cube"), nullptr) << "the demo scene did not load";
        render::WindowSettings settings;
        settings.visible = false;
        std::string error;
        ASSERT_TRUE(view.Open(settings, &error)) << error;
        dl_iterate_phdr(PinLibrary, nullptr);
        for (int i = 0; i < 30; ++i) {
            view.PumpEvents(engine);
            engine.Frame(1.f / 60.f);
        }
    }

    Image Frame() {
        view.PumpEvents(engine);
        engine.Frame(1.f / 60.f);
        view.Render(engine);
        return view.Capture();
    }
    Vec2 OnScreen(const char* path) {
        GameObject* o = GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? Vec2(Camera::Main()->WorldToScreenPoint(o->transform()->Position())) : Vec2(0.f);
    }

    test::TempDir _dir{"qv_render_smoke"};
    Engine engine;
    render::GameView view;
};

TEST_F(RenderSmokeTest, DrawsTheCubeWhereTheCameraProjectsIt) {
    ASSERT_EQ(Screen::Width(), 1280);
    ASSERT_EQ(Screen::Height(), 720);
    const Image with = Frame();
    ASSERT_EQ(with.width, 1280);
    ASSERT_EQ(with.height, 720);
    const Vec2 cube = OnScreen("Primitives/Cube");
    const Rgb c = At(with, cube);
    EXPECT_GT(c.r, c.g + 60) << "the cube is red";
    EXPECT_GT(c.r, c.b + 60);
    GameObject::Find("Primitives/Cube")->SetActive(false);
    const Image without = Frame();
    const Rgb ground = At(without, cube);
    EXPECT_GT(ground.g, ground.r) << "behind the cube lies the green ground";
    // The sky at the top of the view is the camera's background colour.
    const Vec4 sky = Camera::Main()->BackgroundColor();
    const Rgb top = At(without, {640, 600});
    EXPECT_NEAR(top.r, sky.r * 255, 2);
    EXPECT_NEAR(top.g, sky.g * 255, 2);
    EXPECT_NEAR(top.b, sky.b * 255, 2);
}

TEST_F(RenderSmokeTest, AResizedWindowResizesTheScreenAndTheUiFollows) {
    SDL_SetWindowSize(view.GetWindow().Handle(), 800, 600);
    const Image image = Frame();
    ASSERT_EQ(Screen::Width(), 800);
    ASSERT_EQ(Screen::Height(), 600);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    const Rgb c = At(image, OnScreen("Primitives/Cube"));
    EXPECT_GT(c.r, c.g + 60) << "the cube is still where the camera projects it";
    // The bar stays anchored to the bottom centre of the smaller screen.
    const UIRect bar = GameObject::Find("HUD/Health Bar")->GetComponent<UIImage>()->ScreenRect();
    EXPECT_NEAR(bar.Center().x, 400, 1);
    const Rgb inside = At(image, {bar.min.x + 0.3f * bar.Size().x, bar.Center().y});
    EXPECT_GT(inside.r, 180);
}

TEST_F(RenderSmokeTest, FillsTheBarToItsAmount) {
    auto* fill = GameObject::Find("HUD/Health Bar/Fill")->GetComponent<UIImage>();
    ASSERT_NE(fill, nullptr);
    for (float amount : {0.6f, 0.25f}) {
        fill->SetFillAmount(amount);
        const Image image = Frame();
        const UIRect r = fill->ScreenRect();
        const float y = r.Center().y;
        auto at = [&](float t) { return At(image, {r.min.x + t * r.Size().x, y}); };
        const Rgb inside = at(amount - 0.05f), outside = at(amount + 0.05f);
        EXPECT_GT(inside.r, 180) << "amount " << amount;
        EXPECT_LT(inside.g, 110) << "amount " << amount;
        EXPECT_LT(outside.r, 90) << "amount " << amount;
    }
}

TEST_F(RenderSmokeTest, ShowsTheWorldLabelAboveTheCube) {
    const Image with = Frame();
    const Vec2 label = OnScreen("Labels/Cube Label");
    GameObject::Find("Labels/Cube Label")->SetActive(false);
    const Image without = Frame();
    EXPECT_GT(DifferingPixels(with, without, label, 60, 14), 80) << "the label's glyphs change the frame";
    // Far from the label, hiding it changes nothing.
    EXPECT_EQ(DifferingPixels(with, without, label + Vec2(0, -150), 60, 14), 0);
}

// What the renderer leaves out on a software rasteriser (hidden faces, covered pixels, texture reads of
// untextured meshes, shadow faces turned from the light) changes no pixel: the demo's primitives, its
// textured cube and plane, plus a mirrored box, a see-through ball and a tilted ring drawn both ways.
TEST_F(RenderSmokeTest, LeavingOutHiddenWorkChangesNoPixel) {
    auto add = [](const char* name, PrimitiveShape shape, Vec3 at, Vec3 scale, Vec4 color, Vec3 euler) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->transform()->SetLocalScale(scale);
        o->transform()->SetLocalEulerAngles(euler);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetShape(shape);
        r->SetColor(color);
    };
    const Vec3 cube = GameObject::Find("Primitives/Cube")->transform()->Position();
    add("Mirrored", PrimitiveShape::Cube, cube + Vec3(-1.6f, 0.2f, 0.8f), Vec3(-0.8f, 1.2f, 0.8f),
        Vec4(0.2f, 0.7f, 0.9f, 1.f), Vec3(0, 30, 0));
    add("Glass", PrimitiveShape::Sphere, cube + Vec3(1.2f, 0.8f, -0.6f), Vec3(1.1f),
        Vec4(0.9f, 0.9f, 0.3f, 0.5f), Vec3(0));
    add("Ring", PrimitiveShape::Cylinder, cube + Vec3(0.2f, 1.6f, 1.4f), Vec3(1.2f, 0.1f, 1.2f),
        Vec4(0.8f, 0.4f, 0.7f, 1.f), Vec3(35, 10, 20));
    auto& renderer = view.Scene();
    renderer.SetSettings({.fastPaths = false});
    Frame();
    const Image plain = view.Capture();
    renderer.SetSettings({.fastPaths = true});
    view.Render(engine);  // the same frame again
    const Image fast = view.Capture();
    ASSERT_EQ(plain.rgba.size(), fast.rgba.size());
    // A pixel on a silhouette may have shown the far side's edge where the near side's edge just
    // missed it: a handful such pixels at most.
    int differing = 0;
    for (size_t i = 0; i < plain.rgba.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(plain.rgba[i + c]) - int(fast.rgba[i + c])));
        if (d > 2) ++differing;
    }
    EXPECT_LE(differing, 16);
    // And it is the picture, not an empty one.
    const Rgb mirrored = At(fast, OnScreen("Mirrored"));
    EXPECT_GT(mirrored.b, mirrored.r + 40) << "the mirrored box shows its outside";
}

// Once the still meshes have settled into batches the frame takes far fewer draw calls, and the
// picture is the one drawn mesh by mesh.
TEST_F(RenderSmokeTest, MergingStillMeshesChangesNoPixel) {
    auto& renderer = view.Scene();
    Frame();
    const int unmerged = renderer.DrawCalls();
    for (int i = 0; i < 40; ++i) Frame();
    view.Render(engine);
    const Image merged = view.Capture();
    EXPECT_LT(renderer.DrawCalls(), unmerged);
    EXPECT_FALSE(renderer.Batcher().Batches().empty());
    renderer.SetSettings({.fastPaths = false});
    view.Render(engine);  // the same frame, mesh by mesh
    const Image plain = view.Capture();
    renderer.SetSettings({.fastPaths = true});
    ASSERT_EQ(plain.rgba.size(), merged.rgba.size());
    int differing = 0;
    for (size_t i = 0; i < plain.rgba.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(plain.rgba[i + c]) - int(merged.rgba[i + c])));
        if (d > 2) ++differing;
    }
    EXPECT_LE(differing, 16);
}

TEST_F(RenderSmokeTest, ScreenshotsRoundTripThroughPng) {
    const Image image = Frame();
    const std::string path = _dir / "frame.png";
    std::string error;
    ASSERT_TRUE(render::screenshot::WritePng(path, image, &error)) << error;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, image.width);
    ASSERT_EQ(h, image.height);
    EXPECT_EQ(0, std::memcmp(pixels, image.rgba.data(), image.rgba.size()));
    stbi_image_free(pixels);
}

// The window's events as the player makes them.
void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
    }
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST_F(RenderSmokeTest, MouseKeysAndTextReachTheEngineInBottomLeftPixels) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    PushKey(SDLK_a, true);
    PushText("你好");
    ASSERT_TRUE(view.PumpEvents(engine));
    engine.Frame(1.f / 60.f);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 720 - 200));
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_EQ(Input::TextEntered(), "你好");
    // Mouse copies of touches are not a second pointer; the real release is.
    PushMouse(SDL_MOUSEMOTION, 900, 100, SDL_TOUCH_MOUSEID);
    PushMouse(SDL_MOUSEBUTTONUP, 300, 400);
    view.PumpEvents(engine);
    engine.Frame(1.f / 60.f);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vec2(300, 720 - 400));
}

// F1 opens the tuning overlay over the left of the screen; while it is open, a press on it is its own and
// never clicks the game's button under it; closed again, the button clicks as before.
TEST_F(RenderSmokeTest, F1OpensTheTuningOverlayWhichKeepsThePointerItIsUsing) {
    auto* start = GameObject::Find("HUD/Start Button")->GetComponent<UIButton>();
    ASSERT_NE(start, nullptr);
    int clicks = 0;
    start->OnClick.Subscribe([&clicks] { ++clicks; });
    const UIRect r = start->ScreenRect();
    const int x = static_cast<int>(r.Center().x), y = 720 - static_cast<int>(r.Center().y);
    auto click = [&] {
        PushMouse(SDL_MOUSEMOTION, x, y);
        Frame();
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frame();
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        Frame();
    };
    auto f1 = [&] {
        PushKey(SDLK_F1, true);
        Frame();
        PushKey(SDLK_F1, false);
        Frame();
    };
    click();
    ASSERT_EQ(clicks, 1);
    const Image closed = Frame();
    f1();
    const Image open = Frame();
    EXPECT_GT(DifferingPixels(closed, open, {240, 360}, 200, 300), 20000) << "its window covers the left";
    EXPECT_EQ(DifferingPixels(closed, open, {1000, 360}, 100, 100), 0) << "and leaves the rest";
    click();
    EXPECT_EQ(clicks, 1) << "the press was the overlay's";
    f1();
    click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(RenderSmokeTest, TypingIntoAFocusedFieldShowsTheTextAndTurnsTextEntryOn) {
    auto* field = GameObject::Find("HUD/Name Field")->GetComponent<UIInputField>();
    ASSERT_NE(field, nullptr);
    const UIRect r = field->ScreenRect();
    const int x = static_cast<int>(r.max.x - 10), y = 720 - static_cast<int>(r.Center().y);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    view.PumpEvents(engine);
    engine.Frame(1.f / 60.f);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    view.PumpEvents(engine);
    engine.Frame(1.f / 60.f);
    ASSERT_TRUE(field->IsFocused());
    const Image before = Frame();
    EXPECT_TRUE(SDL_IsTextInputActive());
    PushText("Zz");
    const Image after = Frame();
    EXPECT_EQ(field->Text(), "玩家 PlayerZz");
    EXPECT_GT(DifferingPixels(before, after, r.Center(), static_cast<int>(r.Size().x / 2) - 2, 12), 40);
    PushKey(SDLK_RETURN, true);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// Counts what the application tells the scene.
class AppRecorder final : public Component {
  public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    std::vector<bool> pauses;
};

TEST_F(RenderSmokeTest, MinimiseAndFocusLossPauseAndClosingQuits) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<AppRecorder>();
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);  // still paused: no second notification
    view.PumpEvents(engine);
    EXPECT_TRUE(view.Minimised());
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    view.PumpEvents(engine);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    view.PumpEvents(engine);
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(engine.Paused() == false);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(view.PumpEvents(engine));
    EXPECT_TRUE(engine.QuitRequested());
}

// A magenta triangle a little in front of the camera, drawn every frame through DebugDraw.
class DebugMarker final : public Component {
  public:
    void OnUpdate() override {
        const Transform& eye = *Camera::Main()->transform();
        const Vec3 c = eye.Position() + eye.Forward() * 2.f;
        DebugDraw::Triangle(c - eye.Right() * 0.5f - eye.Up() * 0.4f,
                            c + eye.Right() * 0.5f - eye.Up() * 0.4f, c + eye.Up() * 0.5f,
                            Vec4(1.f, 0.f, 1.f, 0.9f));
    }
};

TEST_F(RenderSmokeTest, DebugShapesShowOnlyWhileDebugDrawingIsOnAndF3TurnsItOnAndOff) {
    GameObject::Create("Marker")->AddComponent<DebugMarker>();
    const Vec2 centre(640.f, 360.f);
    auto magenta = [](Rgb c) { return c.r > 150 && c.b > 150 && c.g < 100; };
    EXPECT_FALSE(magenta(At(Frame(), centre))) << "off by default";
    PushKey(SDLK_F3, true);
    PushKey(SDLK_F3, false);
    EXPECT_TRUE(magenta(At(Frame(), centre)));
    EXPECT_TRUE(DebugDraw::Enabled());
    PushKey(SDLK_F3, true);
    EXPECT_FALSE(magenta(At(Frame(), centre)));
    EXPECT_FALSE(DebugDraw::Enabled());
}

}  // namespace
}  // namespace qv
