#pragma once
#include <string>
#include <string_view>

namespace qv {

struct FieldType;

// A live field's value as a content file writes it (docs/content.md, "Values"): numbers as short as
// they read back exactly, colours and vectors as arrays, enums by name, assets and prefabs by path,
// vectors and structs whole. References to objects of a file cannot be written from a live object
// (their ids are the file's): for them, and for bound events, the text is empty.
class FieldText {
  public:
    static std::string Format(const FieldType& type, const void* field);
    static std::string Quote(std::string_view text);
    static std::string Number(float v);
    static std::string Number(double v);
};

}  // namespace qv
