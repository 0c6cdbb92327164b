#include "platform/core/Hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sleigh {
namespace {

TEST(HashTest, Fnv1aGivesThePublishedValuesAndFeedsNumbersLowestByteFirst) {
    const struct {
        const char* text;
        uint64_t hash;
    } published[] = {
        {"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
    for (const auto& c : published) EXPECT_EQ(Fnv1a().Add(std::string(c.text)).Value(), c.hash) << c.text;
    EXPECT_EQ(Fnv1a::Text(0xaf63dc4c8601ec8cull), "af63dc4c8601ec8c");
    EXPECT_EQ(Fnv1a::Text(1), "0000000000000001");

    // Stored hashes must not depend on the machine: a number is fed as its bytes, lowest first.
    const unsigned char word[] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(Fnv1a().Add(uint64_t{0x0102030405060708ull}).Value(), Fnv1a().Add(word, sizeof word).Value());
    const unsigned char one[] = {0x00, 0x00, 0x80, 0x3f};  // 1.0f
    EXPECT_EQ(Fnv1a().Add(1.0f).Value(), Fnv1a().Add(one, sizeof one).Value());
}

TEST(HashTest, KeyHashOfAByteRunChangesWithEveryByteOfIt) {
    unsigned char run[21] = {};  // two whole words and a tail
    std::set<uint64_t> keys{KeyHash().AddBytes(run, sizeof run).Value()};
    for (size_t i = 0; i < sizeof run; ++i) {
        run[i] = 1;
        EXPECT_TRUE(keys.insert(KeyHash().AddBytes(run, sizeof run).Value()).second) << "byte " << i;
        run[i] = 0;
    }
    // A run shorter than a word is plain FNV-1a.
    EXPECT_EQ(KeyHash().AddBytes("foobar", 6).Value(), 0x85944171f73967e8ull);
}

// The word-at-a-time form that files are checked with: every byte counts, and the value is the one
// pinned here on any machine (the words are read lowest byte first).
TEST(HashTest, Fnv1aByWordsChangesWithEveryByteAndIsTheSameOnEveryMachine) {
    unsigned char run[21] = {};  // two whole words and a tail
    std::set<uint64_t> values{Fnv1a().AddWords(run, sizeof run).Value()};
    for (size_t i = 0; i < sizeof run; ++i) {
        run[i] = 1;
        EXPECT_TRUE(values.insert(Fnv1a().AddWords(run, sizeof run).Value()).second) << "byte " << i;
        run[i] = 0;
    }
    const std::string text = "0123456789abcdefXYZ";
    EXPECT_EQ(Fnv1a().AddWords(text.data(), text.size()).Value(), 0xb540fa776340fb17ull);
    EXPECT_EQ(Fnv1a().AddWords("foobar", 6).Value(), 0x85944171f73967e8ull) << "a tail alone is plain FNV-1a";
}

}  // namespace
}  // namespace sleigh
