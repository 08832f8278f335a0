/*
 * Decides whether the picture drawn for an earlier frame can be shown again, by keeping a copy of
 * that frame and its size and comparing each new frame with it. Numbers are compared exactly, so
 * the smallest camera movement counts as a change. A false result while frozen means the copy
 * already describes the new frame, so the caller has to draw it before asking again.
 */
#include "engine/render/FrozenScene.h"

#include <algorithm>

namespace qv::render {
namespace {

bool Same(const DrawItem& a, const DrawItem& b) {
    return a.shape == b.shape && a.piece == b.piece && a.key == b.key && a.model == b.model &&
           a.color == b.color && a.texture == b.texture && a.castsShadow == b.castsShadow;
}

bool Same(const ShadowReceiver& a, const ShadowReceiver& b) {
    return a.height == b.height && a.min == b.min && a.max == b.max;
}

template <typename T>
bool SameList(const std::vector<T>& a, const std::vector<T>& b) {
    // The sizes come first because std::equal reads as many elements from b as a holds. The same
    // items in another order count as different.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const T& x, const T& y) { return Same(x, y); });
}

bool Same(const RenderFrame& a, const RenderFrame& b) {
    return a.view == b.view && a.projection == b.projection && a.clearColor == b.clearColor &&
           a.lightDirection == b.lightDirection && a.lightColor == b.lightColor && a.ambient == b.ambient &&
           a.shadowStrength == b.shadowStrength && a.hasLight == b.hasLight && SameList(a.items, b.items) &&
           SameList(a.receivers, b.receivers);
}

}  // namespace

bool FrozenScene::Reuse(bool frozen, const RenderFrame& frame, int width, int height) {
    if (!frozen) {
        _valid = false;
        return false;
    }
    if (_valid && width == _width && height == _height && Same(frame, _kept)) return true;
    // These copies mirror the fields Same compares: one copied but not compared would let an
    // outdated picture through.
    _kept.view = frame.view;
    _kept.projection = frame.projection;
    _kept.clearColor = frame.clearColor;
    _kept.lightDirection = frame.lightDirection;
    _kept.lightColor = frame.lightColor;
    _kept.ambient = frame.ambient;
    _kept.shadowStrength = frame.shadowStrength;
    _kept.hasLight = frame.hasLight;
    _kept.items.assign(frame.items.begin(), frame.items.end());
    _kept.receivers.assign(frame.receivers.begin(), frame.receivers.end());
    _width = width;
    _height = height;
    _valid = true;
    return false;
}

}  // namespace qv::render
