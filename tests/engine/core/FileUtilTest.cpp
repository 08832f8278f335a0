// Its own executable: it watches the fsync calls of the engine through an interposed fsync.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileUtil.h"
#include "tests/support/TempDir.h"

namespace {
std::vector<std::string> g_synced;  // what each fsync was given, in order
}

// Records the path behind the descriptor and then does the real flush. The path is read at the
// time of the call, so a file synced before its rename is listed under its temporary name.
extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    // RTLD_NEXT finds the definition after this one; calling fsync by name would recurse. The
    // static keeps the result for later calls.
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    // readlink adds no terminating zero, so the buffer starts zeroed and its last byte is held
    // back from the call.
    char target[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (::readlink(link.c_str(), target, sizeof target - 1) > 0) g_synced.emplace_back(target);
    return real(fd);
}

namespace {
using namespace qv;
namespace fs = std::filesystem;

// The data is flushed before the rename, and the folder after it, so that the rename itself survives a
// power loss.
TEST(FileUtil, AnAtomicWriteSyncsTheFileAndThenItsFolder) {
    const test::TempDir dir("qv_file");
    const std::string path = dir / "a.json";
    g_synced.clear();
    ASSERT_TRUE(file::WriteAtomic(path, "one"));
    // The recorded paths have symbolic links resolved, so the expected ones must be canonical too.
    const std::string folder = fs::canonical(dir.Path()).string();
    EXPECT_EQ(g_synced,
              (std::vector<std::string>{fs::canonical(dir.Path()).string() + "/a.json.tmp", folder}));
    EXPECT_EQ(file::ReadAll(path).value_or(""), "one");
}

TEST(FileUtil, ReadingAndWritingRefuseWhatIsNoFile) {
    const test::TempDir dir("qv_file");
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    struct Case {
        std::string path;
        const char* kind;
    };
    for (const Case& c : {Case{pipe, "a named pipe"}, Case{dir / "folder", "a directory"},
                          Case{"/dev/null", "a character device"}}) {
        SCOPED_TRACE(c.path);
        // The std::string makes this a comparison of text rather than of two addresses.
        EXPECT_EQ(file::SpecialKind(c.path), std::string(c.kind));
        std::string error;
        EXPECT_FALSE(file::ReadAll(c.path, &error));  // a pipe without a writer returns at once
        EXPECT_EQ(error, c.path + " is " + c.kind + ", not a file");
        error.clear();
        EXPECT_FALSE(file::WriteAtomic(c.path, "x", &error));
        EXPECT_EQ(error, c.path + " is " + c.kind + ", not a file");
    }
    // A missing path is not special, which is what lets a first write create the file.
    EXPECT_EQ(file::SpecialKind(dir / "missing"), nullptr);
    EXPECT_TRUE(fs::is_fifo(pipe));
    // The refusal comes before a temporary file is made, so nothing is left beside the pipe.
    EXPECT_FALSE(fs::exists(pipe + ".tmp"));
}

TEST(FileUtil, AWriteThroughASymbolicLinkReplacesTheFileItNames) {
    const test::TempDir dir("qv_file");
    fs::create_directory(dir / "real");
    fs::create_symlink("real/b.json", dir / "link.json");  // relative, and dangling until the first write
    // chain.json leads to link.json and that to real/b.json, so a write has to follow more than
    // one link.
    fs::create_symlink(dir / "link.json", dir / "chain.json");
    ASSERT_TRUE(file::WriteAtomic(dir / "chain.json", "first"));
    ASSERT_TRUE(file::WriteAtomic(dir / "link.json", "second"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.json"));
    EXPECT_EQ(file::ReadAll(dir / "real/b.json").value_or(""), "second");
    // The temporary file sits beside the final target, not beside the link, so the rename stays
    // within one folder.
    EXPECT_EQ(file::TemporaryPathFor(dir / "chain.json"), dir / "real/b.json.tmp");
}

TEST(FileUtil, AStaleTemporaryFileIsRemovedButNothingElse) {
    const test::TempDir dir("qv_file");
    const std::string path = dir / "save.json";
    EXPECT_FALSE(file::RemoveStaleTemporary(path));
    dir.Write("save.json.tmp", "half");
    EXPECT_TRUE(file::RemoveStaleTemporary(path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A folder of the same name is not a leftover of a write, so it must stay and the call reports
    // false.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(file::RemoveStaleTemporary(path));
    EXPECT_TRUE(fs::is_directory(path + ".tmp"));
}

TEST(FileUtil, ACopyIsKeptAsideOncePerContent) {
    const test::TempDir dir("qv_file");
    const std::string path = dir / "save.json";
    dir.Write("save.json.corrupt-1", "older");
    // Number 1 is taken by other content, so "bad" gets 2. The repeated call finds the same
    // content there and returns 2 again, while "worse" moves on to 3.
    EXPECT_EQ(file::KeepCopyAside(path, "bad"), path + ".corrupt-2");
    EXPECT_EQ(file::KeepCopyAside(path, "bad"), path + ".corrupt-2");
    EXPECT_EQ(file::KeepCopyAside(path, "worse"), path + ".corrupt-3");
    EXPECT_EQ(file::ReadAll(path + ".corrupt-1").value_or(""), "older");
    EXPECT_EQ(file::ReadAll(path + ".corrupt-2").value_or(""), "bad");
    EXPECT_FALSE(fs::exists(path + ".corrupt-4"));
}

}  // namespace
