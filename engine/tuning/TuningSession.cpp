/*
 * Remembers which field paths were edited on which object and, on Write, puts their present values
 * into the content file. Only paths are stored: values are read from the live object at write
 * time, so several edits of one field end as its last value. Both Write overloads find the type
 * and the location, hand over to WriteEdits, and forget the object's edits only after it succeeds.
 */
#include "engine/tuning/TuningSession.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/DefinitionAsset.h"
#include "engine/core/FieldType.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tuning/ContentDocument.h"
#include "engine/tuning/ContentLocation.h"
#include "engine/tuning/FieldAccess.h"
#include "engine/tuning/FieldText.h"

namespace qv {
namespace {

// Packs generation and index into one key: generation 2, index 5 gives 0x200000005. An index used
// again under another generation has another key, so it does not inherit the old object's edits.
uint64_t KeyOf(const Object& o) {
    return (static_cast<uint64_t>(o.Id().generation) << 32) | o.Id().index;
}

// The field of a registered object; empty otherwise. Only looked at, never written through.
FieldAccess LocateField(const Object& object, const FieldPath& field) {
    const TypeInfo* type = TypeRegistry::Find(typeid(object));
    if (!type || !type->fromObject) return {};
    return FieldAccess::Resolve(*type, type->fromObject(const_cast<Object*>(&object)), field);
}

// Writes the edits of an object of `type` at `object` into the location; false with why.
bool WriteEdits(const TypeInfo& type, void* object, const std::vector<FieldPath>& edits,
                const ContentLocation& where, std::string* report) {
    // All changes are made in this document first and saved once at the end; each earlier return
    // leaves without saving. edits must not be empty, as front() is read below.
    ContentDocument doc;
    std::string why;
    if (!doc.Load(Content::PathOf(where.file), &why)) {
        if (report) *report = why;
        return false;
    }
    FieldPath target = where.object;
    if (!where.exists) {
        // The instance lists the component now, with the first edited field's whole value.
        const FieldAccess first = FieldAccess::Resolve(type, object, edits.front());
        // The whole top-level field is formatted, not the edited part: for _layers[0].frequency
        // the new entry holds all of _layers.
        const std::string value =
            first ? FieldText::Format(*first.field->type, type.FieldAddress(*first.field, object))
                  : std::string();
        if (value.empty()) {
            if (report) *report = edits.front().Text() + " cannot be written to a file";
            return false;
        }
        const std::string entry = "{ \"type\": " + FieldText::Quote(where.typeName) + ", " +
                                  FieldText::Quote(first.field->name) + ": " + value + " }";
        // Key appends in place, so it works on a copy of the instance path.
        const FieldPath list = FieldPath(where.instance).Key("components");
        // An instance entry without a components list gets one holding just this entry; otherwise
        // the entry goes to the end of the list.
        const bool ok =
            doc.Find(list) ? doc.Append(list, entry, &why) : doc.Set(list, "[ " + entry + " ]", &why);
        if (!ok) {
            if (report) *report = why;
            return false;
        }
        const ContentDocument::Node* components = doc.Find(list);
        target = list;
        // In both cases the new entry is the last one: with two components listed before, it is at
        // index 2. The edits below are then set inside it, the first one again, which is also what
        // counts it.
        target.Index(static_cast<int>(components->items.size()) - 1);
    }
    int written = 0;
    for (const FieldPath& edit : edits) {
        const FieldAccess at = FieldAccess::Resolve(type, object, edit);
        // A path may have stopped resolving since it was recorded, for example when a vector
        // shrank. It is passed over so the other edits still get written.
        if (!at.Editable()) continue;
        const std::string value = FieldText::Format(*at.type, at.address);
        if (value.empty()) continue;
        // No reason is asked for here, since a failure only leads to the second attempt below.
        if (doc.Set(target.Then(edit), value, nullptr)) {
            ++written;
            continue;
        }
        // A part of a field the file leaves out: the whole field goes in.
        FieldPath top;
        top.Key(at.field->name);
        const std::string whole = FieldText::Format(*at.field->type, type.FieldAddress(*at.field, object));
        if (!whole.empty() && doc.Set(target.Then(top), whole, &why)) ++written;
    }
    // Without a single value set there is nothing to save. why holds a reason only if a
    // whole-field attempt failed; it stays empty when every edit was passed over.
    if (written == 0) {
        if (report)
            *report = "nothing that a file can hold was edited" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    if (!doc.Save(&why)) {
        if (report) *report = "cannot write " + where.file + ": " + why;
        return false;
    }
    if (report)
        *report =
            "wrote " + std::to_string(written) + (written == 1 ? " field to " : " fields to ") + where.scope;
    Log::Info("Tuning: " + std::to_string(written) + " edited " + (written == 1 ? "field" : "fields") +
              " written to " + where.file);
    return true;
}

}  // namespace

bool TuningSession::Editable(const Object& object, const FieldPath& field) {
    return LocateField(object, field).Editable();
}

bool TuningSession::Edited(const Object& object, const FieldPath& field) {
    // A path that resolves to nothing has readOnly false, so it is recorded too, unlike in
    // Editable, which refuses it.
    if (LocateField(object, field).readOnly) return false;
    // The entry is created only after the read-only check and gets a path at once, so a list in
    // _edits is never empty. HasEdits and the front() in WriteEdits rely on that. A repeated edit
    // keeps its first place in the list.
    std::vector<FieldPath>& list = _edits[KeyOf(object)];
    if (std::find(list.begin(), list.end(), field) == list.end()) list.push_back(field);
    return true;
}

bool TuningSession::HasEdits(const Object& object) const {
    return _edits.count(KeyOf(object)) != 0;
}

const std::vector<FieldPath>* TuningSession::Edits(const Object& object) const {
    const auto it = _edits.find(KeyOf(object));
    return it == _edits.end() ? nullptr : &it->second;
}

void TuningSession::Forget(const Object& object) {
    _edits.erase(KeyOf(object));
}

bool TuningSession::Write(DefinitionAsset& asset, std::string* report) {
    const std::vector<FieldPath>* edits = Edits(asset);
    const TypeInfo* type = TypeRegistry::Find(asset.TypeName());
    if (!edits || !type || asset.Path().empty()) {
        if (report) *report = asset.Path().empty() ? "made in code: it has no file" : "nothing edited";
        return false;
    }
    if (!WriteEdits(*type, type->fromObject(&asset), *edits, ContentLocation::OfAsset(asset), report))
        return false;
    // Must come after WriteEdits: edits points into the map entry that this erases.
    Forget(asset);
    return true;
}

bool TuningSession::Write(Component& component, std::string* report) {
    const std::vector<FieldPath>* edits = Edits(component);
    const TypeInfo* type = TypeRegistry::Find(typeid(component));
    if (!edits || !type) {
        if (report) *report = "nothing edited";
        return false;
    }
    // The location is looked up at write time, as a component's place in a file can be unknown;
    // the edits then stay recorded.
    ContentLocation where;
    std::string why;
    if (!ContentLocation::OfComponent(component, where, &why)) {
        if (report) *report = why;
        return false;
    }
    if (!WriteEdits(*type, type->fromObject(&component), *edits, where, report)) return false;
    Forget(component);
    return true;
}

}  // namespace qv
