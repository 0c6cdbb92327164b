#include "platform/content/JsonReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentLimits.h"
#include "platform/content/JsonText.h"
#include "platform/core/Errors.h"
#include "platform/core/TextFile.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

/// The same value down to each number's type (nlohmann's == takes 1 and 1.0 for equal).
bool SameValue(const Json& a, const Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameValue(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    }
    return a == b && a.dump() == b.dump();
}

// What the reader takes it reads into nlohmann's very value; the rest it declines, for nlohmann's parser
// to read or to report.
TEST(JsonReaderTest, ReadsWhatNlohmannReadsAndDeclinesTheRest) {
    struct Case {
        std::string_view text;
        bool taken;
    };
    std::vector<Case> cases = {
        {R"({"b": [1, -2, 0, -0, 2.5, -0.0, 1e3, 1E-3, 2.5e+2, 0.5180000066757202], "a": {}})", true},
        {R"( [ true , false , null , "text" , [ ] , { } , [[[]]] ] )", true},
        {"\t\r\n{\"z\": 1, \"a\": 2, \"m\": {\"y\": [3], \"x\": null}}\n", true},
        {R"({"a": 1, "a": [2], "b": 3, "a": {"c": 4}})", true},  // the last of equal keys counts
        {R"({"big": 999999999999999999, "small": -999999999999999999, "tiny": 4.9e-324})", true},
        {R"(1.7976931348623157e308)", true},
        {R"("just a text")", true},
        {R"({"a": "\"quoted\""})", false},    // escapes: nlohmann's
        {"{\"a\": \"caf\xc3\xa9\"}", false},  // bytes beyond ASCII: nlohmann's
        {"\xef\xbb\xbf{}", false},            // a byte order mark
        {R"(12345678901234567890)", false},   // past 18 digits
        {R"(1e999)", false},
        {R"({"a": 01})", false},
        {R"({"a": 1,})", false},
        {R"([1 2])", false},
        {R"({"a" 1})", false},
        {R"({"a": tru})", false},
        {R"({"a": .5})", false},
        {R"({"a": 1.})", false},
        {R"({"a": 1e})", false},
        {R"({"a": -})", false},
        {R"([1]])", false},
        {R"([1)", false},
        {"", false},
        {"   ", false},
        {"{\"a\": \"tab\there\"}", false},
        {std::string_view("[1]\0", 4), false},
    };
    const std::string deepest =
        std::string(ContentLimits::kMaxJsonDepth, '[') + std::string(ContentLimits::kMaxJsonDepth, ']');
    const std::string tooDeep = "[" + deepest + "]";
    cases.push_back({deepest, true});
    cases.push_back({tooDeep, false});  // no text makes the reader recurse past the limit
    for (const Case& c : cases) {
        Json read;
        const bool taken = JsonReader::Read(c.text, read);
        EXPECT_EQ(taken, c.taken) << c.text;
        if (!taken) continue;
        const Json expected = Json::parse(c.text);
        EXPECT_TRUE(SameValue(read, expected)) << c.text << "\n" << read.dump() << "\n" << expected.dump();
    }
}

// Every number reads as the double nlohmann's parser (strtod) gives, whichever way the reader takes it:
// the exact short cut, or the library's conversion past it (more digits, larger powers of ten).
TEST(JsonReaderTest, NumbersReadAsTheSameDoubles) {
    std::vector<std::string> numbers = {"0.0",
                                        "-0.0",
                                        "1.5",
                                        "0.5180000066757202",
                                        "14.784000396728516",
                                        "1e22",
                                        "1e23",
                                        "-1e-22",
                                        "1e-23",
                                        "9007199254740992.0",
                                        "9007199254740993.0",
                                        "123456789012345678e-5",
                                        "0.1e1",
                                        "5e-324",
                                        "1.7976931348623157e308",
                                        "0.000000000000000000000000001e30"};
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> power(-30, 30), digits(1, 17);
    char text[64];
    for (int i = 0; i < 3000; ++i) {
        std::snprintf(text, sizeof text, "%.*g", digits(random),
                      unit(random) * std::pow(10.0, power(random)));
        std::string number = text;
        if (number.find_first_of(".e") == std::string::npos) number += ".0";  // a float, not an integer
        numbers.push_back(number);
    }
    for (const std::string& number : numbers) {
        const std::string list = "[" + number + "]";
        Json read;
        ASSERT_TRUE(JsonReader::Read(list, read)) << number;
        const Json expected = Json::parse(list);
        EXPECT_TRUE(SameValue(read, expected)) << number << ": " << read.dump() << " for " << expected.dump();
    }
}

// Every content file the game ships takes the quick path and reads as nlohmann reads it.
TEST(JsonReaderTest, EveryShippedContentFileReadsTheSame) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SLEIGH_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = TextFile::ReadText(entry.path(), size_t{64} << 20);
        Json read;
        ASSERT_TRUE(JsonReader::Read(text, read)) << entry.path();
        EXPECT_TRUE(SameValue(read, Json::parse(text))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

// A declined text still gets nlohmann's value or its error, word for word.
TEST(JsonReaderTest, JsonTextKeepsNlohmannsValuesAndMessagesForWhatIsDeclined) {
    const auto message = [](const std::string& text) {
        try {
            JsonText::Parse(text, "f.json");
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    for (const char* text : {R"({"a": 1,})", R"([1 2])", "1e999", R"({"a": 01})", "", "[\"\\x\"]"}) {
        std::string expected;
        try {
            expected = "no error, " + Json::parse(text).dump();  // every one of these is broken
        } catch (const Json::parse_error& e) {
            expected = std::string("f.json: malformed JSON: ") + e.what();
        } catch (const Json::exception& e) {
            expected = std::string("f.json: unreadable JSON: ") + e.what();
        }
        EXPECT_EQ(message(text), expected) << text;
    }
    for (const char* text :
         {R"({"a": "caf\u00e9", "b": "\"q\""})", "\xef\xbb\xbf[1, 2]", "12345678901234567890"})
        EXPECT_TRUE(SameValue(JsonText::Parse(text, "f.json"), Json::parse(text))) << text;
}

TEST(JsonReaderTest, AStoppedReadGivesUp) {
    std::atomic<bool> stop{true};
    Json read;
    EXPECT_THROW(JsonReader::Read(R"({"a": [1, 2]})", read, &stop), JsonText::Stopped);
    stop = false;
    EXPECT_TRUE(JsonReader::Read(R"({"a": [1, 2]})", read, &stop));
}

}  // namespace
}  // namespace sleigh
