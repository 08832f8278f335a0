/*
 * Checks the text form of a save record from both sides: the writer must produce the expected text
 * exactly, and the reader must turn that text back into an equal record. One sample record and its
 * literal text serve both halves, and most of the malformed inputs are that text with a single
 * substring changed or its end cut off. The reader is called in two ways: with the text alone it
 * throws on the first thing it cannot accept, and with a list of problems it may carry on and
 * report what it left out.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/data/SaveFormatError.h"

using namespace qv;

namespace {

IntListPtr List(IntList values) {
    return std::make_shared<IntList>(std::move(values));
}

// Two integers come before the list so that the text shows both forms of a type: the first integer
// introduces its type by name, the second refers back to it by number.
SaveData ThreeValues() {
    SaveData data;
    data.Saves.Set("5f0c2a1e-money", 1234);
    data.Saves.Set("9b1d44c0-level", -3);
    data.Saves.Set("c3e8f7a2-tools", List({0, 2}));
    return data;
}

// "$id" counts the objects in the order they open, 0 to 5. A type gets the next number where it
// first appears, "3|Quorvia.Int32", and is the bare number 3 after that, so the list's type
// becomes 4. The tests below search for pieces of this text, indentation included, so a change of
// layout here must be carried over to them.
const char* const kThreeValuesText = R"({
    "$id": 0,
    "$type": "0|Quorvia.SaveData",
    "Version": 0,
    "Saves": {
        "$id": 1,
        "$type": "1|Quorvia.SaveDictionary",
        "comparer": {
            "$id": 2,
            "$type": "2|Quorvia.StringComparer"
        },
        "$rlength": 3,
        "$rcontent": [
            {
                "$k": "5f0c2a1e-money",
                "$v": {
                    "$id": 3,
                    "$type": "3|Quorvia.Int32",
                    1234
                }
            },
            {
                "$k": "9b1d44c0-level",
                "$v": {
                    "$id": 4,
                    "$type": 3,
                    -3
                }
            },
            {
                "$k": "c3e8f7a2-tools",
                "$v": {
                    "$id": 5,
                    "$type": "4|Quorvia.Int32List",
                    "$rlength": 2,
                    "$rcontent": [
                        0,
                        2
                    ]
                }
            }
        ]
    }
})";

TEST(SaveFileWriter, WritesTheLayoutByteForByte) {
    EXPECT_EQ(SaveFileWriter::Write(ThreeValues()), kThreeValuesText);
}

TEST(SaveFileWriter, EmptyRecordAndEmptyListCloseOnTheirOwnLines) {
    SaveData data;
    EXPECT_EQ(SaveFileWriter::Write(data), R"({
    "$id": 0,
    "$type": "0|Quorvia.SaveData",
    "Version": 0,
    "Saves": {
        "$id": 1,
        "$type": "1|Quorvia.SaveDictionary",
        "comparer": {
            "$id": 2,
            "$type": "2|Quorvia.StringComparer"
        },
        "$rlength": 0,
        "$rcontent": [
        ]
    }
})");
    // No integer precedes this list, so its type takes number 3, the next free one after the root,
    // the dictionary and the comparer.
    data.Saves.Set("list", List({}));
    data.Saves.Set("none", SaveState());
    const std::string text = SaveFileWriter::Write(data);
    // The comma after the closing brace belongs to the match: another entry follows this one,
    // while the last entry, checked next, has none.
    EXPECT_NE(text.find(R"("$type": "3|Quorvia.Int32List",
                    "$rlength": 0,
                    "$rcontent": [
                    ]
                }
            },)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("$k": "none",
                "$v": null
            })"),
              std::string::npos)
        << text;
}

TEST(SaveFileWriter, EscapesStrings) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Text beyond ASCII is written as UTF-16 units. The bytes c3 a9 decode to U+00E9 and need one
    // unit; f0 9f 98 80 decode to U+1F600, which needs a surrogate pair: 0x1F600 - 0x10000 =
    // 0xF600, whose upper ten bits 0x3D give d83d and lower ten bits 0x200 give de00.
    const Case cases[] = {
        {"plain-guid", R"("plain-guid")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\a\b\t\n\f\r", R"("\a\b\t\n\f\r")"},
        {"\x01\x7f", "\"\x01\x7f\""},  // other control characters stay as they are
        {"\xc3\xa9", R"("\u00e9")"},
        {"\xe9\x87\x91", R"("\u91d1")"},
        {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
        {"\xff", R"("\u00ff")"},  // a stray byte stands for itself
    };
    for (const Case& c : cases) {
        std::string out;
        SaveFileWriter::AppendString(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// Entries are compared by position, so a changed order fails as well. The size is asserted first
// because the loop indexes both records, and the kind before the values because both sides are
// dereferenced. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectSameRecord(const SaveData& a, const SaveData& b) {
    EXPECT_EQ(a.Version, b.Version);
    ASSERT_EQ(a.Saves.Size(), b.Saves.Size());
    for (size_t i = 0; i < a.Saves.Size(); ++i) {
        const auto& [ka, sa] = a.Saves.Entries()[i];
        const auto& [kb, sb] = b.Saves.Entries()[i];
        EXPECT_EQ(ka, kb);
        ASSERT_EQ(sa.GetKind(), sb.GetKind()) << ka;
        if (sa.AsInt()) {
            EXPECT_EQ(*sa.AsInt(), *sb.AsInt()) << ka;
        }
        if (sa.AsIntList()) {
            // The first dereference gives the shared pointer and the second the list, so contents
            // are compared and not addresses.
            EXPECT_EQ(**sa.AsIntList(), **sb.AsIntList()) << ka;
        }
    }
}

TEST(SaveFileReader, ReadsBackWhatWasWritten) {
    SaveData data = ThreeValues();
    data.Saves.Set("extremes", List({INT32_MIN, INT32_MAX, 0, -1}));
    data.Saves.Set("absent", SaveState());
    data.Saves.Set("empty", List({}));
    data.Saves.Set("another int", INT32_MIN);
    // This key needs every kind of escape on the way out and back: quote, backslash, tab, a single
    // UTF-16 unit and a surrogate pair.
    data.Saves.Set("weird \"k\\ey\"\t\xe9\x87\x91\xf0\x9f\x98\x80", 7);
    const std::string text = SaveFileWriter::Write(data);
    const SaveData read = SaveFileReader::Read(text);
    ExpectSameRecord(data, read);
    // Writing the read record again also catches differences the comparison above does not look
    // at.
    EXPECT_EQ(SaveFileWriter::Write(read), text);
}

// An entry of a newer version is written back as it was read, whatever bytes its names hold (a zero
// byte once cut a name short and left the file unreadable).
TEST(SaveFileReader, ANewerEntryWithAnyBytesInItsNamesIsWrittenBackAsItWasRead) {
    // As the file holds it: a backslash before a zero byte, a tab, an escaped quote.
    const std::string weird = std::string("odd\\") + '\0' + "name\t\\\"x";
    std::string text = kThreeValuesText;
    const std::string money = "\"$type\": \"3|Quorvia.Int32\",\n                    1234";
    // The level entry refers to its type by the number 3, so this replacement turns it into a
    // state of the unknown type too.
    text.replace(text.find(money), money.size(),
                 "\"$type\": \"3|Quorvia.Future\",\n                    \"" + weird + "\": 1");
    std::vector<std::string> problems;
    const SaveData read = SaveFileReader::Read(text, problems);
    const std::string written = SaveFileWriter::Write(read);
    EXPECT_NE(written.find(weird), std::string::npos);
    // The strict reader is used here, so the written text must be acceptable without any problem
    // being reported.
    const SaveData again = SaveFileReader::Read(written);
    EXPECT_EQ(again.Saves.Size(), read.Saves.Size());
    EXPECT_EQ(SaveFileWriter::Write(again), written);
}

TEST(SaveFileReader, ToleratesOtherLineEndingsAndATrailingNewline) {
    std::string crlf;
    for (char c : std::string(kThreeValuesText)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    ExpectSameRecord(SaveFileReader::Read(crlf + "\r\n"), ThreeValues());
}

// Changes the first occurrence only. A missing substring fails the test, since the case would
// otherwise run on unaltered text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SaveFileReader, RejectsEverythingElse) {
    const std::string good = kThreeValuesText;
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case breaks one rule. For instance, 2147483648 is one more than INT32_MAX, type number
    // 9 was never introduced, 7 is introduced where 3 is next, and a length of 4 stands before
    // three entries.
    const Case cases[] = {
        {"empty", ""},
        {"not json", "hello"},
        {"plain json", R"({"Version": 0, "Saves": {}})"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"trailing data", good + "{}"},
        {"unknown root type", Replace(good, "0|Quorvia.SaveData", "0|Quorvia.SaveData2")},
        {"unknown dictionary type", Replace(good, "1|Quorvia.SaveDictionary", "1|Other.Dictionary")},
        {"undefined type number", Replace(good, "\"$type\": 3,", "\"$type\": 9,")},
        {"type number out of order", Replace(good, "\"3|Quorvia.Int32\"", "\"7|Quorvia.Int32\"")},
        {"type without bar", Replace(good, "\"3|Quorvia.Int32\"", "\"Quorvia.Int32\"")},
        {"dictionary as a state", Replace(good, "\"3|Quorvia.Int32\"", "\"3|Quorvia.SaveDictionary\"")},
        {"wrong root type", Replace(good, "0|Quorvia.SaveData", "0|Quorvia.Int32")},
        {"missing comparer", Replace(good, "\"comparer\"", "\"compare\"")},
        {"entries out of order", Replace(good, "\"Version\": 0,\n    \"Saves\"", "\"Saves\"")},
        {"length too big", Replace(good, "\"$rlength\": 3", "\"$rlength\": 4")},
        {"list length too small", Replace(good, "\"$rlength\": 2", "\"$rlength\": 1")},
        {"negative length", Replace(good, "\"$rlength\": 2", "\"$rlength\": -2")},
        {"int too big", Replace(good, "1234", "2147483648")},
        {"int64 overflow", Replace(good, "1234", "99999999999999999999")},
        {"plus sign", Replace(good, "1234", "+1234")},
        {"string as state", Replace(good, "1234", "\"1234\"")},
        {"trailing comma", Replace(good, "2\n                    ]", "2,\n                    ]")},
        {"duplicate guid", Replace(good, "9b1d44c0-level", "5f0c2a1e-money")},
        {"bad escape", Replace(good, "5f0c2a1e-money", "5f0c\\q")},
        {"lone surrogate", Replace(good, "5f0c2a1e-money", "\\ud83d")},
        {"unterminated string", good.substr(0, good.find("5f0c2a1e"))},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(SaveFileReader::Read(c.text), SaveFormatError) << c.what;
        // The lenient reader refuses the file too, or says what it left out: it never takes it silently.
        std::vector<std::string> problems;
        // Either outcome passes: a SaveFormatError, or a return with at least one problem listed.
        // An exception of another type still fails the test.
        try {
            SaveFileReader::Read(c.text, problems);
            EXPECT_FALSE(problems.empty()) << c.what;
        } catch (const SaveFormatError&) {
        }
    }
}

}  // namespace
