/*
 * Declares the list behind process-message arguments: a reference-counted vector of entries, each
 * tagged with its value type and holding one field per kind of value. Getters and setters reach
 * entries by index through private helpers that take the index and the value type wanted.
 */
#ifndef PLATFORM_QTWEBENGINE_SCRIPTING_LIST_VALUE_IMPL_H_
#define PLATFORM_QTWEBENGINE_SCRIPTING_LIST_VALUE_IMPL_H_

#include <vector>

#include "platform/cef_list_value.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// The arguments of a process message: a growable list of typed entries.
class ListValueImpl : public RefCountedObject<CefListValue> {
 public:
  bool IsValid() override { return true; }
  size_t GetSize() override { return entries_.size(); }
  bool SetSize(size_t size) override;
  bool Clear() override;
  cef_value_type_t GetType(size_t index) override;
  bool GetBool(size_t index) override;
  int GetInt(size_t index) override;
  double GetDouble(size_t index) override;
  CefString GetString(size_t index) override;
  CefRefPtr<CefListValue> GetList(size_t index) override;
  bool SetNull(size_t index) override;
  bool SetBool(size_t index, bool value) override;
  bool SetInt(size_t index, int value) override;
  bool SetDouble(size_t index, double value) override;
  bool SetString(size_t index, const CefString& value) override;
  bool SetList(size_t index, CefRefPtr<CefListValue> value) override;

 private:
  // Only the field that matches `type` carries the entry's value.
  struct Entry {
    // A default entry is null, and so is every entry added when the list grows.
    cef_value_type_t type = VTYPE_NULL;
    bool boolValue = false;
    int intValue = 0;
    double doubleValue = 0.0;
    CefString stringValue;
    CefRefPtr<CefListValue> listValue;
  };

  // The entry at `index`, growing the list with nulls when it is past the end.
  Entry& entryAt(size_t index);
  const Entry* find(size_t index, cef_value_type_t type) const;
  template <class Fill>
  bool store(size_t index, cef_value_type_t type, Fill fill);

  // Kept in index order; GetSize reports its length, including null entries added by growth.
  std::vector<Entry> entries_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_SCRIPTING_LIST_VALUE_IMPL_H_
