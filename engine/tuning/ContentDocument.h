#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tuning/FieldPath.h"

namespace qv {

// A content file as its author wrote it: JSON with comments, kept as text. Values are found by path and
// replaced in place, and members added to an object or an array, so that a write-back changes only the
// characters of what changed: the layout, the comments and everything else stay as they were.
class ContentDocument {
  public:
    // One value of the file: where its text starts and ends, and what it holds.
    struct Node {
        struct Member;
        enum class Kind { Object, Array, String, Number, Bool, Null } kind = Kind::Null;
        size_t begin = 0, end = 0;    // [begin, end) in the text
        std::vector<Member> members;  // objects, in file order
        std::vector<Node> items;      // arrays
        std::string text;             // strings: the decoded text

        const Node* Find(std::string_view key) const;
    };

    // Parses the text; false, with the line and column of the fault, when it is not JSON (with comments).
    bool Parse(std::string text, std::string* error);
    bool Load(const std::string& file, std::string* error);
    bool Save(std::string* error) const;
    const std::string& Text() const { return _text; }
    const std::string& File() const { return _file; }
    const Node& Root() const { return _root; }

    const Node* Find(const FieldPath& path) const;
    // Sets the value at path to a JSON text: replaces it when it is there; otherwise adds the last step's
    // key to the object the rest of the path names (after its last member, on a line of its own when the
    // object spreads over lines). False with the reason when the path leads nowhere or the result would
    // not parse.
    bool Set(const FieldPath& path, std::string_view json, std::string* error);
    // Adds a value at the end of the array at path.
    bool Append(const FieldPath& path, std::string_view json, std::string* error);

  private:
    bool Splice(size_t begin, size_t end, std::string_view with, std::string* error);
    bool InsertMember(const Node& object, std::string_view key, std::string_view json, std::string* error);
    std::string IndentOf(size_t at) const;

    std::string _file;
    std::string _text;
    Node _root;
};

struct ContentDocument::Node::Member {
    std::string key;
    size_t keyBegin = 0;  // where its quoted name starts
    Node value;
};

}  // namespace qv
