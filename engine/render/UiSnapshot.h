#pragma once
#include <vector>

struct ImDrawData;

namespace qv::render {

// What the UI drew last: its vertices, indices and commands, so that an unchanged UI over an unchanged
// picture need not be drawn again.
class UiSnapshot {
  public:
    // True when this UI is the one kept; otherwise keeps it.
    bool SameAsKept(const ImDrawData& data);
    void Forget() { _valid = false; }

  private:
    std::vector<char> _kept, _scratch;  // grown once, then reused
    bool _valid = false;
};

}  // namespace qv::render
