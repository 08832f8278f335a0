/*
 * Downloads pictures from the test server and feeds bytes straight to the decoder, checking both
 * what decodes and what is turned away. The fixture registers one route per picture before the
 * server starts, and the download tests fetch them through GetTexture, which yields the raw body
 * and, on success, the decoded texture. Limits apply at two stages: the number of bytes during the
 * transfer and the width and height once the picture's header is read. The decoder tests need no
 * server and damage good pictures instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/TextureDecoder.h"
#include "engine/ui/UITexture.h"
#include "tests/engine/net/NetFixture.h"
#include "tests/support/TestPictures.h"

using namespace qv;
using namespace qv::test;
using net::HttpRequest;
using net::HttpResult;

namespace {

class TextureDownloadTest : public NetTest {
  protected:
    void SetUp() override {
        Serve("/red.png", Png(3, 2, 200, 40, 40), "image/png");
        Serve("/green.jpg", Jpeg(16, 8, 40, 200, 40), "image/jpeg");
        Serve("/text.png", "this is no picture", "image/png");
        // The path and content type claim a PNG, but the bytes start as a GIF. The refusal
        // expected below shows that the bytes decide.
        Serve("/gif.png", "GIF89a\1\0\1\0\0\0\0;", "image/png");
        // One pixel too wide and only one high, so the file is small and it is the side limit that
        // refuses it.
        Serve("/wide.png", Png(net::TextureDecoder::kMaxSide + 1, 1), "image/png");
        Serve("/huge.png", std::string(HttpRequest::kDefaultMaxTextureBytes + 1, '\0'), "image/png");
        server.Routes().Get("/gone.png",
                            [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Start();
    }
    void Serve(const std::string& path, std::string bytes, const char* type) {
        // The handler owns its copy of the bytes but only points to the type, so pass a literal or
        // text that outlives the server.
        server.Routes().Get(
            path, [bytes = std::move(bytes), type](const httplib::Request&, httplib::Response& res) {
                res.set_content(bytes, type);
            });
    }
};

TEST_F(TextureDownloadTest, PngAndJpegPicturesArriveDecoded) {
    auto png = HttpRequest::GetTexture(server.Url("/red.png"));
    Fetch(*png);
    ASSERT_EQ(png->Result(), HttpResult::Success) << png->Error();
    ASSERT_TRUE(png->Texture());
    EXPECT_EQ(png->Texture()->width, 3);
    EXPECT_EQ(png->Texture()->height, 2);
    // Four bytes a pixel, red, green, blue and alpha: 3 x 2 x 4 = 24.
    ASSERT_EQ(png->Texture()->rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(png->Texture()->rgba[0], 200);
    // The fourth byte is the first pixel's alpha, fully opaque.
    EXPECT_EQ(png->Texture()->rgba[3], 255);
    EXPECT_FALSE(png->Body().empty());  // the raw bytes stay readable

    auto jpg = HttpRequest::GetTexture(server.Url("/green.jpg"));
    Fetch(*jpg);
    ASSERT_EQ(jpg->Result(), HttpResult::Success) << jpg->Error();
    EXPECT_EQ(jpg->Texture()->width, 16);
    // Index 1 is green. JPEG does not keep exact values, so a difference of up to 8 passes.
    EXPECT_NEAR(jpg->Texture()->rgba[1], 200, 8);  // lossy
}

TEST_F(TextureDownloadTest, WhatIsNoPictureWithinTheLimitsEndsWithoutATexture) {
    // The error is a fragment to look for in the message, not the whole text.
    struct Case {
        const char* path;
        HttpResult result;
        const char* error;
    } cases[] = {
        {"/text.png", HttpResult::DataProcessingError, "neither PNG nor JPEG"},
        {"/gif.png", HttpResult::DataProcessingError, "neither PNG nor JPEG"},
        {"/wide.png", HttpResult::DataProcessingError, "4097 x 1, more than 4096 x 4096"},
        {"/huge.png", HttpResult::DataProcessingError, "larger than the limit"},
        {"/gone.png", HttpResult::ProtocolError, "404"},
    };
    for (const Case& c : cases) {
        auto request = HttpRequest::GetTexture(server.Url(c.path));
        Fetch(*request);
        EXPECT_EQ(request->Result(), c.result) << c.path;
        EXPECT_EQ(request->Texture(), nullptr) << c.path;
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.path << ": " << request->Error();
    }
}

TEST(TextureDecoderTest, TruncatedPicturesDoNotDecode) {
    const std::string png = Png(8, 8);
    const std::string jpg = Jpeg(8, 8);
    for (const std::string& whole : {png, jpg}) {
        // Four bytes are fewer than PNG's signature of eight, twelve end inside the first chunk of
        // a PNG, and half keeps the header but loses the end.
        for (size_t keep : {size_t{4}, size_t{12}, whole.size() / 2}) {
            std::string error;
            EXPECT_EQ(net::TextureDecoder::Decode(whole.substr(0, keep), &error), nullptr) << keep;
            EXPECT_FALSE(error.empty());
        }
    }
    // The uncut picture decodes, so the failures above come from the cutting.
    EXPECT_NE(net::TextureDecoder::Decode(png), nullptr);
}

// A chunk that claims more bytes than the file holds (found by fuzzing: a 129-byte file made the
// decoder reserve 2 GB for its data) is refused before decoding, at any place in the file.
TEST(TextureDecoderTest, APngChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    const std::string png = Png(8, 8);
    // A PNG starts with an 8 byte signature, so the first length sits at 8. IHDR then takes 4 for
    // its length, 4 for its type, 13 of data and 4 of checksum: 8 + 25 = 33.
    for (size_t at : {size_t{8}, size_t{33}}) {  // IHDR's length field, the first chunk after it
        std::string lying = png;
        // Only the length field changes, and it now claims far more than this small picture holds.
        lying.replace(at, 4, "\x49\x49\x49\x49");
        std::string error;
        EXPECT_EQ(net::TextureDecoder::Decode(lying, &error), nullptr) << at;
        EXPECT_EQ(error, "the picture is damaged: its parts do not fit in the file") << at;
    }
    // Bytes behind the last chunk belong to no chunk and must not count as damage.
    EXPECT_NE(net::TextureDecoder::Decode(png + "trailing bytes after the end"), nullptr);
}

}  // namespace
