#pragma once
#include <string>
#include <vector>

namespace qv {

// A saved state of a type this version of the game does not know (a newer version wrote it), kept as it
// was read so that it is written back unchanged: the tree of its nodes, arrays and entries with the text
// of every number, string and literal exactly as in the file. A reference node keeps its type
// identifier; its reference number and type number are given anew when it is written, as every node's
// are.
struct SaveNode {
    enum class Kind { Scalar, Node, Array };

    Kind kind = Kind::Scalar;
    bool named = false;
    std::string name;                // the entry's name as written between its quotes
    std::string text;                // Scalar: the value as written ("1.5e3", "\"caf\\u00e9\"", "null")
    std::string type;                // Node: the type identifier of a reference node; empty for a plain node
    std::vector<SaveNode> children;  // Node and Array: the entries in order
};

}  // namespace qv
