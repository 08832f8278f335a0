/*
 * Parses JSON with comments into a tree of nodes that carry offsets into the text, and edits by
 * replacing ranges of that text. Reader goes through the text once and records where each value
 * begins and ends. Find turns a path into a node; Set and Append turn that node's offsets into a
 * replacement or an insertion and hand it to Splice, which builds the new text and parses it
 * again. Text and tree are thus replaced together, and node pointers taken before a successful
 * edit must not be used after it.
 */
#include "engine/tuning/ContentDocument.h"

#include <cstdio>

#include "engine/core/FileUtil.h"
#include "engine/tuning/FieldText.h"

namespace qv {
namespace {

using Node = ContentDocument::Node;

// A recursive-descent reader that remembers where every value is. Depth is bounded so that hostile
// text cannot run the stack out.
class Reader {
  public:
    // Keeps a reference, so the string has to outlive the reading; Parse moves it away only when
    // the reader is done.
    explicit Reader(const std::string& text) : _s(text) {}

    // Accepts exactly one value of any kind, with whitespace or comments around it.
    bool Document(Node& root, std::string* error) {
        Skip();
        if (!Value(root, 0)) return Fail(error);
        Skip();
        if (_at != _s.size()) {
            _why = "text after the end of the document";
            return Fail(error);
        }
        return true;
    }

  private:
    // The root has depth 0 and the test is "greater than", so a value inside 200 containers is
    // read and one inside 201 is refused.
    static constexpr int kMaxDepth = 200;

    bool Fail(std::string* error) const {
        if (!error) return false;
        size_t line = 1, column = 1;
        for (size_t i = 0; i < _at && i < _s.size(); ++i) {
            if (_s[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        *error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + _why;
        return false;
    }
    // Returns false so that a reading step can record its reason and leave in one statement. Only
    // the pointer is kept, so pass a string literal.
    bool Bad(const char* why) {
        _why = why;
        return false;
    }
    bool More() const { return _at < _s.size(); }
    // The null character stands for the end of the text. It matches nothing the grammar looks for,
    // so callers need no end check of their own.
    char Peek() const { return More() ? _s[_at] : '\0'; }

    // Whitespace and both kinds of comment.
    void Skip() {
        while (More()) {
            const char c = _s[_at];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++_at;
            } else if (c == '/' && _at + 1 < _s.size() && _s[_at + 1] == '/') {
                while (More() && _s[_at] != '\n') ++_at;
            } else if (c == '/' && _at + 1 < _s.size() && _s[_at + 1] == '*') {
                const size_t close = _s.find("*/", _at + 2);
                // An unclosed block comment runs to the end of the text, which keeps _at from
                // passing the size.
                _at = close == std::string::npos ? _s.size() : close + 2;
            } else {
                return;
            }
        }
    }

    bool Value(Node& n, int depth) {
        if (depth > kMaxDepth) return Bad("nested too deeply");
        // Callers skip whitespace and comments first, so begin is the value's first character, and
        // end is taken right behind its last one. Replacing [begin, end) therefore leaves the
        // comments around the value alone.
        n.begin = _at;
        const char c = Peek();
        bool ok = false;
        if (c == '{') {
            ok = Object(n, depth);
        } else if (c == '[') {
            ok = Array(n, depth);
        } else if (c == '"') {
            n.kind = Node::Kind::String;
            ok = String(n.text);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            n.kind = Node::Kind::Number;
            ok = Number();
        } else if (Word("true") || Word("false")) {
            n.kind = Node::Kind::Bool;
            ok = true;
        } else if (Word("null")) {
            n.kind = Node::Kind::Null;
            ok = true;
        } else {
            return Bad(More() ? "a value was expected" : "the text ends where a value was expected");
        }
        n.end = _at;
        return ok;
    }

    // Tests only the next characters and moves on just when they match. From "trueish" it takes
    // "true", and the caller then fails on the letters left over.
    bool Word(std::string_view w) {
        if (_s.compare(_at, w.size(), w) != 0) return false;
        _at += w.size();
        return true;
    }

    // Entered with _at on the opening brace. Members keep their file order, and a repeated name is
    // stored each time; Node::Find returns the first.
    bool Object(Node& n, int depth) {
        n.kind = Node::Kind::Object;
        ++_at;
        Skip();
        if (Peek() == '}') return ++_at, true;
        for (;;) {
            Skip();
            if (Peek() != '"') return Bad("a member name in quotes was expected");
            const size_t keyBegin = _at;
            std::string key;
            if (!String(key)) return false;
            Skip();
            if (Peek() != ':') return Bad("':' was expected after a member name");
            ++_at;
            Skip();
            Node value;
            if (!Value(value, depth + 1)) return false;
            n.members.push_back({std::move(key), keyBegin, std::move(value)});
            Skip();
            // After a comma the loop insists on another name, so a comma right before the closing
            // brace is refused.
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            if (Peek() == '}') return ++_at, true;
            return Bad("',' or '}' was expected");
        }
    }

    bool Array(Node& n, int depth) {
        n.kind = Node::Kind::Array;
        ++_at;
        Skip();
        if (Peek() == ']') return ++_at, true;
        for (;;) {
            Skip();
            Node item;
            if (!Value(item, depth + 1)) return false;
            n.items.push_back(std::move(item));
            Skip();
            // After a comma Value must find an item, so [1,] fails with "a value was expected".
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            if (Peek() == ']') return ++_at, true;
            return Bad("',' or ']' was expected");
        }
    }

    // Appends the decoded characters to out, while the node's range still covers the raw text with
    // its quotes. The cast to unsigned lets bytes from 0x80 up pass unchanged, as they would look
    // like control characters where char is signed.
    bool String(std::string& out) {
        ++_at;  // the opening quote
        while (More()) {
            const char c = _s[_at++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return Bad("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end of the text is reported as an unclosed string.
            if (!More()) break;
            const char e = _s[_at++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (_at + 4 > _s.size()) return Bad("a \\u escape needs four hex digits");
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = _s[_at++];
                        // Each digit moves the earlier ones up four bits. The digits 00E9 give
                        // 0xE9, which the two-byte branch below writes as C3 A9.
                        code <<= 4;
                        if (h >= '0' && h <= '9') {
                            code |= static_cast<unsigned>(h - '0');
                        } else if (h >= 'a' && h <= 'f') {
                            code |= static_cast<unsigned>(h - 'a' + 10);
                        } else if (h >= 'A' && h <= 'F') {
                            code |= static_cast<unsigned>(h - 'A' + 10);
                        } else {
                            return Bad("a \\u escape needs four hex digits");
                        }
                    }
                    // Kept as UTF-8 (surrogate halves are written as they come: names never hold them).
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    return Bad("an unknown escape in a string");
            }
        }
        return Bad("a string is not closed");
    }

    bool Digits() {
        const size_t from = _at;
        while (More() && _s[_at] >= '0' && _s[_at] <= '9') ++_at;
        return _at > from;
    }

    // Checks the form only; nothing is converted, and the digits are found again through the
    // node's range. A leading 0 ends the whole part, so 07 is read as 0 and the caller fails on
    // the 7.
    bool Number() {
        if (Peek() == '-') ++_at;
        if (Peek() == '0') {
            ++_at;
        } else if (!Digits()) {
            return Bad("a number was expected");
        }
        if (Peek() == '.') {
            ++_at;
            if (!Digits()) return Bad("digits were expected after the decimal point");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++_at;
            if (Peek() == '+' || Peek() == '-') ++_at;
            if (!Digits()) return Bad("digits were expected in the exponent");
        }
        return true;
    }

    const std::string& _s;
    size_t _at = 0;
    const char* _why = "";
};

}  // namespace

const Node* Node::Find(std::string_view key) const {
    for (const Member& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

bool ContentDocument::Parse(std::string text, std::string* error) {
    Node root;
    Reader reader(text);
    // The members change only after a complete parse, so a fault leaves the former text and tree
    // in place. Nodes hold offsets, not pointers into the string, so they stay valid when it is
    // moved.
    if (!reader.Document(root, error)) return false;
    _text = std::move(text);
    _root = std::move(root);
    return true;
}

bool ContentDocument::Load(const std::string& file, std::string* error) {
    std::string why;
    const auto text = file::ReadAll(file, &why);
    if (!text) {
        if (error) *error = file + ": " + why;
        return false;
    }
    if (!Parse(*text, &why)) {
        if (error) *error = file + ": " + why;
        return false;
    }
    // Set last, so a failed load keeps the former document and its path together. Save writes to
    // this path, so a Load has to succeed first.
    _file = file;
    return true;
}

bool ContentDocument::Save(std::string* error) const {
    return file::WriteAtomic(_file, _text, error);
}

const Node* ContentDocument::Find(const FieldPath& path) const {
    // An empty path gives the root. A step with an empty key is an index; a key on anything but an
    // object, or an index out of range, gives null.
    const Node* n = &_root;
    for (const FieldPath::Step& s : path.steps) {
        if (!s.key.empty()) {
            if (n->kind != Node::Kind::Object) return nullptr;
            n = n->Find(s.key);
        } else {
            if (n->kind != Node::Kind::Array || s.index < 0 ||
                static_cast<size_t>(s.index) >= n->items.size())
                return nullptr;
            n = &n->items[static_cast<size_t>(s.index)];
        }
        if (!n) return nullptr;
    }
    return n;
}

// Replaces [begin, end) and parses again; a result that is no longer JSON is refused and the text kept.
bool ContentDocument::Splice(size_t begin, size_t end, std::string_view with, std::string* error) {
    // The new text is complete before Parse replaces _text. In {"a": 1} the value spans [6, 7), so
    // putting 25 there gives {"a": 25}. Success also rebuilds _root, so a node the caller passed
    // offsets from is gone when this returns.
    std::string text = _text.substr(0, begin);
    text.append(with);
    text.append(_text, end, std::string::npos);
    std::string why;
    if (!Parse(std::move(text), &why)) {
        if (error) *error = "the edit would not be valid JSON (" + why + ")";
        return false;
    }
    return true;
}

// Collects the blanks that open the line holding the offset, going no further than the offset
// itself. Without a newline before it, the line starts at 0.
std::string ContentDocument::IndentOf(size_t at) const {
    const size_t lineStart = _text.rfind('\n', at == 0 ? 0 : at - 1);
    size_t i = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::string indent;
    while (i < at && (_text[i] == ' ' || _text[i] == '\t')) indent += _text[i++];
    return indent;
}

// After the last member: on a line of its own, indented like it, when the last member starts its line;
// otherwise on the same line.
bool ContentDocument::InsertMember(const Node& object, std::string_view key, std::string_view json,
                                   std::string* error) {
    std::string member = FieldText::Quote(key);
    member += ": ";
    member.append(json);
    // There is no member to follow, so the space between the braces is filled: {} becomes { "a": 1
    // }.
    if (object.members.empty()) {
        std::string with = " ";
        with += member;
        with += ' ';
        return Splice(object.begin + 1, object.end - 1, with, error);
    }
    const Node::Member& last = object.members.back();
    const std::string indent = IndentOf(last.keyBegin);
    const size_t lineStart = _text.rfind('\n', last.keyBegin == 0 ? 0 : last.keyBegin - 1);
    // True when nothing but the indent lies between the newline and the key. With the newline at
    // 1, two spaces and the key at 4, the sum is 1 + 1 + 2 = 4; a key behind another member on its
    // line lies beyond the sum.
    const bool startsLine = lineStart != std::string::npos && lineStart + 1 + indent.size() == last.keyBegin;
    const std::string with = (startsLine ? ",\n" + indent : std::string(", ")) + member;
    return Splice(last.value.end, last.value.end, with, error);
}

bool ContentDocument::Set(const FieldPath& path, std::string_view json, std::string* error) {
    // With an empty path Find returns the root, so the whole top value is replaced.
    if (const Node* n = Find(path)) return Splice(n->begin, n->end, json, error);
    // A missing index is not created here; Append is the way to lengthen an array.
    if (path.steps.empty() || path.steps.back().key.empty()) {
        if (error) *error = "no value at " + path.Text();
        return false;
    }
    FieldPath parent = path;
    parent.steps.pop_back();
    // Only the last step may be missing: for a key c in b in a, the object b has to exist already.
    const Node* object = Find(parent);
    if (!object || object->kind != Node::Kind::Object) {
        if (error) *error = "no object at " + (parent.steps.empty() ? std::string("the top") : parent.Text());
        return false;
    }
    return InsertMember(*object, path.steps.back().key, json, error);
}

bool ContentDocument::Append(const FieldPath& path, std::string_view json, std::string* error) {
    const Node* array = Find(path);
    if (!array || array->kind != Node::Kind::Array) {
        if (error) *error = "no array at " + path.Text();
        return false;
    }
    std::string with(array->items.empty() ? " " : ", ");
    with.append(json);
    if (array->items.empty()) {
        with += ' ';
        return Splice(array->begin + 1, array->end - 1, with, error);
    }
    // Inserted right behind the last item, ahead of any whitespace before the bracket: [1] becomes
    // [1, 2], whereas an empty [] became [ 2 ] above.
    return Splice(array->items.back().end, array->items.back().end, with, error);
}

}  // namespace qv
