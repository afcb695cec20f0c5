/*
 * Checks that gmssl_tool::toPlainString writes jsoncpp values as compact JSON matching
 * hand-written text. Object members must come in the byte order of their names, quotes,
 * backslashes and control characters must be escaped, UTF-8 and DEL must pass through unchanged,
 * and the text must end in exactly one line feed. The second test parses the output back with
 * jsoncpp's CharReader and requires a value equal to the input. The helpers object() and array()
 * build values from brace lists, so each case reads as one expression.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "applications/client/client/site_list/gmssl_tool.h"

namespace {

// Members are set through operator[], so a name given twice keeps only its last value.
Json::Value object(std::initializer_list<std::pair<std::string, Json::Value>> members) {
  // Starting from objectValue rather than a default (null) value makes object({}) write as {}
  // instead of null.
  Json::Value value(Json::objectValue);
  for (const auto& [name, member] : members)
    value[name] = member;
  return value;
}

Json::Value array(std::initializer_list<Json::Value> elements) {
  // Starting from arrayValue makes array({}) write as [], which the empty-container cases rely on.
  Json::Value value(Json::arrayValue);
  for (const auto& element : elements)
    value.append(element);
  return value;
}

// One table row: a label streamed into the failure message, the input value, and the expected text
// without its final line feed.
struct Case {
  const char* name;
  Json::Value value;
  std::string text;
};

TEST(PlainString, WritesCompactJsonWithOneFinalLineFeed) {
  // The first case pins byte order: "" sorts before "Z" (0x5A), "Z" before "a" (0x61), and "é"
  // comes last because its first UTF-8 byte, 0xC3, is above every ASCII byte.
  const Case cases[] = {
      {"members in byte order of their names",
       object({{"url", "u"}, {"is_sm", "1"}, {"id", "7"}, {"é", 1}, {"Z", 2}, {"a", 3}, {"", 4}}),
       R"({"":4,"Z":2,"a":3,"id":"7","is_sm":"1","url":"u","é":1})"},
      {"nesting without white space",
       object({{"list", array({object({{"b", "x"}, {"a", array({})}}), object({})})},
               {"code", "000000"}}),
       R"({"code":"000000","list":[{"a":[],"b":"x"},{}]})"},
      {"named escapes, slash unchanged", Json::Value("\" \\ \b \f \n \r \t /"),
       R"("\" \\ \b \f \n \r \t /")"},
      {"other control characters in upper-case hex", Json::Value("\x01\x1f\x0b"),
       R"("\u0001\u001F\u000B")"},
      {"NUL inside a string", Json::Value(std::string("a\0b", 3)), R"("a\u0000b")"},
      {"UTF-8 and DEL unchanged", Json::Value("未找到配置文件！ \x7f 😀"),
       "\"未找到配置文件！ \x7f 😀\""},
      {"names are escaped too", object({{"a\"b\n", "v"}}), R"({"a\"b\n":"v"})"},
      {"scalars", array({Json::Value(), true, false, 0, -12, Json::Value(Json::UInt64(UINT64_MAX)),
                         Json::Value(INT64_MIN), 1.5, -0.25}),
       R"([null,true,false,0,-12,18446744073709551615,-9223372036854775808,1.5,-0.25])"},
      {"empty containers and string", array({array({}), object({}), ""}), R"([[],{},""])"},
      {"a lone null", Json::Value(), "null"},
  };
  // The line feed is added here, so output with no line feed or with two of them fails, and the
  // case label names the failing row.
  for (const Case& c : cases)
    EXPECT_EQ(gmssl_tool::toPlainString(c.value), c.text + "\n") << c.name;
}

// The value mixes a tab, a raw 0x02 byte, a quote and a multi-byte character, so the escapes
// written must decode to the same bytes.
TEST(PlainString, ReadsBackAsTheSameValue) {
  const Json::Value value = object({{"list", array({object({{"url", "a\tb\x02\"€"}})})},
                                    {"code", "000002"},
                                    {"message", "no such table: sm_whitelist"}});
  const std::string text = gmssl_tool::toPlainString(value);
  Json::Value parsed;
  std::string errors;
  // Default builder settings, so the text must parse as ordinary JSON without relaxed options.
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) << errors;
  // Json::Value equality compares types and contents recursively, so any escape that decodes
  // differently fails here.
  EXPECT_EQ(parsed, value);
}

}  // namespace
