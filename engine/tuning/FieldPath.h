#pragma once
#include <string>
#include <vector>

namespace qv {

// Where a value sits inside a content object: member names and array positions from the outside in
// (`_layers[0].frequency` is {"_layers", 0, "frequency"}).
struct FieldPath {
    struct Step {
        std::string key;  // empty for an array position
        int index = -1;
    };
    std::vector<Step> steps;

    FieldPath& Key(std::string key) {
        steps.push_back({std::move(key), -1});
        return *this;
    }
    FieldPath& Index(int index) {
        steps.push_back({"", index});
        return *this;
    }
    FieldPath Then(const FieldPath& more) const {
        FieldPath p = *this;
        p.steps.insert(p.steps.end(), more.steps.begin(), more.steps.end());
        return p;
    }
    bool operator==(const FieldPath&) const = default;
    // "_layers[0].frequency"
    std::string Text() const;
};

inline bool operator==(const FieldPath::Step& a, const FieldPath::Step& b) {
    return a.key == b.key && a.index == b.index;
}

}  // namespace qv
