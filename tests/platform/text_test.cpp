/*
 * Runs a table of byte strings through both escaping functions of engine::text and compares each
 * result with the text in its row. Valid UTF-8 passes through both. Bytes that do not form it come
 * out as a backslash, an x and two hex digits, and printable does the same to control characters.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  const char* name;
  std::string in;
  std::string utf8;       // escapeInvalidUtf8
  std::string printable;  // printable
};

class Escaping : public ::testing::TestWithParam<TextCase> {};

TEST_P(Escaping, KeepsWellFormedTextAndWritesEveryOtherByteAsHex) {
  const TextCase& c = GetParam();
  EXPECT_EQ(engine::text::escapeInvalidUtf8(c.in), c.utf8);
  EXPECT_EQ(engine::text::printable(c.in), c.printable);
}

// Overlong spells '/' in two bytes, Surrogate encodes U+D800 and PastTheLastCodePoint encodes
// U+110000, one past the last; each is escaped byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Escaping,
    ::testing::Values(
        TextCase{"Plain", "Current Level: 3", "Current Level: 3", "Current Level: 3"},
        TextCase{"Accents", "Niveau \xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x90\xb8",
                 "Niveau \xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x90\xb8",
                 "Niveau \xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x90\xb8"},
        TextCase{"Latin1Byte", "caf\xe9", "caf\\xe9", "caf\\xe9"},
        TextCase{"Truncated", "ab\xe2\x9c", "ab\\xe2\\x9c", "ab\\xe2\\x9c"},
        TextCase{"Overlong", "\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},
        TextCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
        TextCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
        TextCase{"Controls", "a\tb\nc\x1b[2Jd\x7f", "a\tb\nc\x1b[2Jd\x7f", "a\\x09b\\x0ac\\x1b[2Jd\\x7f"},
        TextCase{"Empty", "", "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
