#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tuning/FieldPath.h"

namespace qv {

class Component;
class DefinitionAsset;

// The live edits of a tuning session: which fields of which assets and scene components were changed
// in place, and writing them back to their content files. A write changes only the edited values in
// the file, in the file's own layout; each is checked to read back before the file is replaced.
class TuningSession {
  public:
    // Records an edit of a configured field; false, recording nothing, for a read-only field.
    bool Edited(const Object& object, const FieldPath& field);
    // Whether tools may change that field of the object: false for read-only fields (and for paths that
    // name no field of a registered type).
    static bool Editable(const Object& object, const FieldPath& field);
    bool HasEdits(const Object& object) const;
    const std::vector<FieldPath>* Edits(const Object& object) const;
    void Forget(const Object& object);

    // Writes the object's edited fields; false, with the reason, when nothing could be written (the
    // edits are kept then). report says what was written.
    bool Write(DefinitionAsset& asset, std::string* report);
    bool Write(Component& component, std::string* report);

  private:
    std::unordered_map<uint64_t, std::vector<FieldPath>> _edits;
};

}  // namespace qv
