#pragma once
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "tests/support/TempDir.h"

namespace qv::test {

// A content root in a fresh temporary folder for the life of a test. When it goes while an engine still
// runs, that engine forgets the assets it loaded from here.
class TempContent {
  public:
    TempContent() : _dir("qv_content") { Content::SetRoot(_dir.String()); }
    ~TempContent() {
        if (Engine::HasInstance()) Assets::UnloadAll();
        Content::SetRoot("");
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& relative, const std::string& text) const { _dir.Write(relative, text); }
    std::string Root() const { return _dir.String(); }

  private:
    TempDir _dir;
};

}  // namespace qv::test
