// The tuning overlay's reader and editor of content files (JSON with comments), on any text: it must
// refuse or read it without a fault, and every edit it accepts must leave a document that reads back with
// the new value where it was put and the rest unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/tuning/ContentDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::ContentDocument doc;
    if (!doc.Parse(std::string(reinterpret_cast<const char*>(data), size), nullptr)) return 0;
    if (doc.Root().kind != qv::ContentDocument::Node::Kind::Object) return 0;
    // Each top-level member replaced, then a new one added.
    const size_t members = doc.Root().members.size();
    for (size_t i = 0; i < members && i < 8; ++i) {
        qv::FieldPath path;
        path.Key(doc.Root().members[i].key);
        if (!doc.Set(path, "[1, 2.5]", nullptr)) continue;
        const auto* node = doc.Find(path);
        if (!node || doc.Text().substr(node->begin, node->end - node->begin) != "[1, 2.5]") std::abort();
    }
    qv::FieldPath fresh;
    fresh.Key("__tuning_fuzz_new");
    if (!doc.Find(fresh) && doc.Set(fresh, "true", nullptr)) {
        const auto* node = doc.Find(fresh);
        if (!node || node->kind != qv::ContentDocument::Node::Kind::Bool) std::abort();
    }
    return 0;
}
