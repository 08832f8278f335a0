// The real executable, headless, against a publisher server on this machine that answers in its own
// time: the run waits for the replies as a window would, so the whole entry flow happens within the run
// (login, banners, their pictures), and no key reaches the output.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FakePublisher.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace qv::test {
namespace {

constexpr const char* kKey = "headless-signing-key";

TEST(HeadlessPublisher, AHeadlessRunCompletesTheEntryFlowAgainstASlowServer) {
    FakePublisher publisher{kKey};
    publisher.SetReply("/v1/user/login", 200, R"({"errno":0,"data":{"need_real_name":0,"user_id":"u-9"}})");
    publisher.SetDelay(150);  // each answer, as from a far server
    publisher.Start();
    TempDir data{"qv_headless_publisher"};
    data.Write("publisher.json", std::string(R"({ "server_url": ")") + publisher.Origin() +
                                     R"(/", "key": ")" + kKey + R"(", "package_id": "7", "ca_file": ")" +
                                     publisher.CaFile() + R"(" })");
    std::string output;
    const int code = RunProgram({QV_GAME_EXE, "--headless", "--seconds", "8", "--data-dir", data.String(),
                                 "--content", QV_SOURCE_CONTENT_DIR},
                                &output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(publisher.Requests("/v1/user/login").size(), 1u) << output;
    EXPECT_EQ(publisher.Requests("/v1/activity").size(), 1u) << output;
    EXPECT_EQ(publisher.BannerDownloads(), 3) << output;
    EXPECT_NE(output.find("初始化成功,用户id:u-9"), std::string::npos) << output;
    EXPECT_EQ(output.find(kKey), std::string::npos);
    for (const auto& r : publisher.Requests()) EXPECT_TRUE(r.signed_ok) << r.target;
}

}  // namespace
}  // namespace qv::test
