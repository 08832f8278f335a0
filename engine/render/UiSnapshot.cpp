/*
 * Flattens the frame's draw data into one byte buffer and compares it with the buffer kept from
 * before, so equality means the same vertices, indices and commands in the same order.
 */
#include "engine/render/UiSnapshot.h"

#include <imgui.h>

namespace qv::render {
namespace {

template <typename T>
void Put(std::vector<char>& out, const T& value) {
    const char* bytes = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <typename T>
void PutAll(std::vector<char>& out, const ImVector<T>& values) {
    // The count goes first, so that neighbouring arrays of different lengths cannot read as the
    // same bytes.
    Put(out, values.Size);
    const char* bytes = reinterpret_cast<const char*>(values.Data);
    out.insert(out.end(), bytes, bytes + sizeof(T) * static_cast<size_t>(values.Size));
}

}  // namespace

bool UiSnapshot::SameAsKept(const ImDrawData& data) {
    _scratch.clear();
    Put(_scratch, data.DisplayPos);
    Put(_scratch, data.DisplaySize);
    Put(_scratch, data.FramebufferScale);
    Put(_scratch, data.CmdListsCount);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        PutAll(_scratch, list.VtxBuffer);
        PutAll(_scratch, list.IdxBuffer);
        // Field by field, because padding inside ImDrawCmd may differ between equal commands.
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            Put(_scratch, cmd.ClipRect);
            Put(_scratch, cmd.TextureId);
            Put(_scratch, cmd.VtxOffset);
            Put(_scratch, cmd.IdxOffset);
            Put(_scratch, cmd.ElemCount);
            Put(_scratch, cmd.UserCallback);
        }
    }
    if (_valid && _scratch == _kept) return true;
    // Swapping keeps both buffers' memory for the next frame.
    _kept.swap(_scratch);
    _valid = true;
    return false;
}

}  // namespace qv::render
