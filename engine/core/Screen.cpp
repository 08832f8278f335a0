/*
 * Keeps one screen size for the whole process.
 */
#include "engine/core/Screen.h"

namespace qv {
namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::Width() {
    return g_width;
}

int Screen::Height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    // Each side is at least 1: (0, 720) is stored as 1 x 720.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

}  // namespace qv
