// Content files edited as text: values found by path through comments and any layout, replaced or added
// so that nothing else of the file changes, and edits that would break the file refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/tuning/ContentDocument.h"

namespace qv {
namespace {

// Builds a path of member names only; a position in an array is added afterwards with Index.
FieldPath Path(std::initializer_list<const char*> keys) {
    FieldPath p;
    for (const char* k : keys) p.Key(k);
    return p;
}

const char* kAsset = R"(// A coin's chime.
{
  "type": "SoundEffect",
  /* two notes */
  "_layers": [
    { "waveform": "Square", "frequency": 988, "duration": 0.07 },
    { "waveform": "Square", "frequency": 1319, "start": 0.07 }  // the second
  ],
  "_volume": 0.4, "_maxVoices": 3
}
)";

TEST(ContentDocument, FindsValuesThroughCommentsAndReplacesOnlyTheirCharacters) {
    ContentDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(kAsset, &error)) << error;
    const auto* volume = doc.Find(Path({"_volume"}));
    ASSERT_NE(volume, nullptr);
    // begin and end are offsets into the current text, with end just past the value, so their
    // difference is its length.
    EXPECT_EQ(doc.Text().substr(volume->begin, volume->end - volume->begin), "0.4");
    FieldPath frequency = Path({"_layers"});
    // Indices count from zero: this is the second layer, whose frequency is 1319.
    frequency.Index(1).Key("frequency");
    ASSERT_TRUE(doc.Set(frequency, "1500", &error)) << error;
    // Set takes the value as JSON source, so a string brings its own quotes. Writing back the same
    // value must leave the text as it was.
    ASSERT_TRUE(doc.Set(Path({"type"}), "\"SoundEffect\"", &error));
    std::string expected = kAsset;
    // 1319 occurs once in the asset, so this plain replacement gives exactly the file expected
    // after the edit, comments and spacing included.
    expected.replace(expected.find("1319"), 4, "1500");
    EXPECT_EQ(doc.Text(), expected);
    // For a string, text holds the content without quotes, and the value is still found after the
    // earlier edits.
    EXPECT_EQ(doc.Find(Path({"type"}))->text, "SoundEffect");
}

TEST(ContentDocument, AMissingMemberIsAddedInTheObjectsOwnLayout) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // one member a line: a new line, indented the same
        {"{\n  \"a\": 1,\n  \"b\": [2]\n}", "{\n  \"a\": 1,\n  \"b\": [2],\n  \"c\": true\n}"},
        // all on one line: on that line
        {"{ \"a\": 1, \"b\": 2 }", "{ \"a\": 1, \"b\": 2, \"c\": true }"},
        // an empty object
        {"{}", "{ \"c\": true }"},
        // a comment after the last member stays on its line
        {"{\n  \"a\": 1 // one\n}", "{\n  \"a\": 1,\n  \"c\": true // one\n}"},
    };
    for (const Case& c : cases) {
        ContentDocument doc;
        ASSERT_TRUE(doc.Parse(c.before, nullptr)) << c.before;
        std::string error;
        ASSERT_TRUE(doc.Set(Path({"c"}), "true", &error)) << error;
        EXPECT_EQ(doc.Text(), c.after);
    }
    ContentDocument doc;
    ASSERT_TRUE(doc.Parse(R"({ "list": [], "full": [1] })", nullptr));
    // An element put into an empty array gets a space on either side, while one added to a filled
    // array follows the last after a comma and a space.
    ASSERT_TRUE(doc.Append(Path({"list"}), "{ \"x\": 1 }", nullptr));
    ASSERT_TRUE(doc.Append(Path({"full"}), "2", nullptr));
    EXPECT_EQ(doc.Text(), R"({ "list": [ { "x": 1 } ], "full": [1, 2] })");
}

TEST(ContentDocument, BadFilesAndEditsThatWouldBreakTheFileAreRefused) {
    const struct {
        const char* text;
        const char* where;
    } bad[] = {
        {"{ \"a\": 1, }", "line 1, column 11"},   {"{ \"a\": 1 } x", "text after the end"},
        {"{ \"a\": \"unclosed }", "not closed"},  {"[01]", "',' or ']'"},
        {"{ \"a\": tru }", "value was expected"}, {"/* never closed", "the text ends"},
    };
    // Each message need only contain the given fragment. In the first text column 11 is the
    // closing brace, where a member should follow the comma; in [01] the number ends after the 0,
    // so the 1 stands where a separator or the end is due.
    for (const auto& b : bad) {
        ContentDocument doc;
        std::string error;
        EXPECT_FALSE(doc.Parse(b.text, &error)) << b.text;
        EXPECT_NE(error.find(b.where), std::string::npos) << b.text << ": " << error;
    }
    // Deep nesting is refused instead of running the stack out.
    ContentDocument deep;
    // The null error pointer is accepted on failure too, here and not only in the parses that
    // succeed.
    EXPECT_FALSE(deep.Parse(std::string(100000, '['), nullptr));

    ContentDocument doc;
    ASSERT_TRUE(doc.Parse(R"({ "a": { "b": 1 }, "n": [0] })", nullptr));
    const std::string before = doc.Text();
    std::string error;
    // The trailing comma makes this more than one value, and pasted in it would leave a comma
    // before the closing brace.
    EXPECT_FALSE(doc.Set(Path({"a", "b"}), "1,", &error));
    // Set adds a missing last member but does not create the objects on the way to it.
    EXPECT_FALSE(doc.Set(Path({"x", "y"}), "1", &error)) << "no object at x";
    FieldPath past = Path({"n"});
    // The array has one element, so index 3 is past its end; Set does not lengthen arrays, which
    // is what Append does.
    past.Index(3);
    EXPECT_FALSE(doc.Set(past, "1", &error));
    EXPECT_FALSE(doc.Append(Path({"a"}), "1", &error)) << "not an array";
    EXPECT_EQ(doc.Text(), before) << "a refused edit changes nothing";
}

TEST(ContentDocument, NamesWithEscapesAndUnicodeAreMatched) {
    ContentDocument doc;
    ASSERT_TRUE(doc.Parse(R"({ "na\"me": 1, "\u4e16": 2 })", nullptr));
    ASSERT_NE(doc.Find(Path({"na\"me"})), nullptr);
    // The file spells this name as an escape, so it matches only because names are compared after
    // decoding.
    ASSERT_NE(doc.Find(Path({"世"})), nullptr);
    // The new name is given undecorated and gets its backslash when written, while the names
    // already there keep their original spelling.
    ASSERT_TRUE(doc.Set(Path({"new\"key"}), "3", nullptr));
    EXPECT_EQ(doc.Text(), R"({ "na\"me": 1, "\u4e16": 2, "new\"key": 3 })");
}

}  // namespace
}  // namespace qv
