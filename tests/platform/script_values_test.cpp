// Message arguments and script values made on the browser side keep what is put into them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/cef_list_value.h"
#include "platform/cef_process_message.h"
#include "platform/cef_v8_context.h"
#include "platform/cef_v8_value.h"

namespace {

// Setting an index past the end grows the list and fills the gap with nulls: SetString(2) on the
// empty list gives size 3 with entries 0 and 1 null, then SetDouble(4) gives size 5, so index 5
// reads as VTYPE_INVALID.
TEST(ListValueTest, GrowsWithNullsAndAnswersDefaultsForOtherKinds) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("a_b");
  EXPECT_EQ(message->GetName().ToString(), "a_b");
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetSize(), 0u);

  list->SetString(2, "text");
  list->SetDouble(4, 0.5);
  ASSERT_EQ(list->GetSize(), 5u);
  EXPECT_EQ(list->GetType(0), VTYPE_NULL);
  EXPECT_EQ(list->GetType(1), VTYPE_NULL);
  EXPECT_EQ(list->GetType(2), VTYPE_STRING);
  EXPECT_EQ(list->GetType(4), VTYPE_DOUBLE);
  EXPECT_EQ(list->GetType(5), VTYPE_INVALID);

  // Read as another kind, an entry gives that kind's empty value.
  EXPECT_EQ(list->GetInt(2), 0);
  // The double at 4 read as a string, and index 9 beyond the end, both give an empty string rather
  // than failing.
  EXPECT_EQ(list->GetString(4).ToString(), "");
  EXPECT_FALSE(list->GetBool(2));
  EXPECT_EQ(list->GetList(2).get(), nullptr);
  EXPECT_EQ(list->GetString(9).ToString(), "");

  // Setting another kind at an occupied index replaces the entry's type, so the old string is no
  // longer readable there.
  list->SetInt(2, -5);
  EXPECT_EQ(list->GetType(2), VTYPE_INT);
  EXPECT_EQ(list->GetInt(2), -5);
  EXPECT_EQ(list->GetString(2).ToString(), "");

  CefRefPtr<CefListValue> inner = CefListValue::Create();
  inner->SetBool(0, true);
  EXPECT_TRUE(list->SetList(1, inner));
  EXPECT_TRUE(list->GetList(1)->GetBool(0));
  // Storing a list inside itself is refused.
  EXPECT_FALSE(list->SetList(0, list));

  // Shrinks the list from 5 entries to 1.
  EXPECT_TRUE(list->SetSize(1));
  EXPECT_EQ(list->GetSize(), 1u);
}

TEST(V8ValueTest, NumbersAreIntsOnlyWhenIntegralAndInRange) {
  struct Case {
    CefRefPtr<CefV8Value> value;
    bool isInt, isUInt, isDouble;
    int32_t asInt;
  };
  const Case cases[] = {
      {CefV8Value::CreateInt(-3), true, false, true, -3},
      {CefV8Value::CreateInt(7), true, true, true, 7},
      {CefV8Value::CreateUInt(4000000000u), false, true, true, 0},
      {CefV8Value::CreateDouble(2.5), false, false, true, 2},
      {CefV8Value::CreateDouble(std::numeric_limits<double>::quiet_NaN()), false, false, true, 0},
      {CefV8Value::CreateBool(true), false, false, false, 0},
      {CefV8Value::CreateString("12"), false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asInt);
    EXPECT_EQ(c.value->IsInt(), c.isInt);
    EXPECT_EQ(c.value->IsUInt(), c.isUInt);
    EXPECT_EQ(c.value->IsDouble(), c.isDouble);
    EXPECT_EQ(c.value->GetIntValue(), c.asInt);
  }
  // 4000000000 is within the uint32 maximum 4294967295, so the unsigned read keeps it whole.
  EXPECT_EQ(CefV8Value::CreateUInt(4000000000u)->GetUIntValue(), 4000000000u);
}

// A read-only property refuses a later write and keeps 1, while the plain one takes "b"; "self"
// pointing at its own object is refused, so only two keys exist, and an index key on a plain
// object is refused.
TEST(V8ValueTest, ObjectsKeepReadOnlyPropertiesAndArraysGrow) {
  CefRefPtr<CefV8Value> object = CefV8Value::CreateObject();
  EXPECT_TRUE(object->SetValue("fixed", CefV8Value::CreateInt(1),
                               V8_PROPERTY_ATTRIBUTE_READONLY));
  EXPECT_FALSE(object->SetValue("fixed", CefV8Value::CreateInt(2), V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_EQ(object->GetValue("fixed")->GetIntValue(), 1);
  EXPECT_TRUE(object->SetValue("open", CefV8Value::CreateString("a"), V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_TRUE(object->SetValue("open", CefV8Value::CreateString("b"), V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_EQ(object->GetValue("open")->GetStringValue().ToString(), "b");
  EXPECT_FALSE(object->SetValue("self", object, V8_PROPERTY_ATTRIBUTE_NONE));
  std::vector<CefString> keys;
  ASSERT_TRUE(object->GetKeys(keys));
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].ToString(), "fixed");
  EXPECT_EQ(object->GetValue("missing").get(), nullptr);
  EXPECT_FALSE(object->SetValue(0, CefV8Value::CreateInt(1)));

  // An array made with length 1 starts with undefined at 0; writing index 3 extends the length to
  // 4, while index -1 and a string key are refused.
  CefRefPtr<CefV8Value> array = CefV8Value::CreateArray(1);
  EXPECT_TRUE(array->IsArray() && array->IsObject());
  EXPECT_TRUE(array->GetValue(0)->IsUndefined());
  EXPECT_TRUE(array->SetValue(3, CefV8Value::CreateBool(true)));
  EXPECT_EQ(array->GetArrayLength(), 4);
  EXPECT_TRUE(array->GetValue(3)->GetBoolValue());
  EXPECT_EQ(array->GetValue(4).get(), nullptr);
  EXPECT_FALSE(array->SetValue(-1, CefV8Value::CreateBool(true)));
  EXPECT_FALSE(array->SetValue("key", CefV8Value::CreateNull(), V8_PROPERTY_ATTRIBUTE_NONE));

  // A value made here is no function of any page: calling it does nothing.
  EXPECT_EQ(object->ExecuteFunctionWithContext(nullptr, nullptr, {}).get(), nullptr);
}

}  // namespace
