/*
 * A CEF list of tagged entries kept in a vector. Setters grow the list to reach any index and fill
 * the gap with default entries. Getters return a zero value when the index is out of range or the
 * stored type differs.
 */
#include "platform/qtwebengine/scripting/list_value_impl.h"

// The factory CEF code calls for a new list returns this implementation.
CefRefPtr<CefListValue> CefListValue::Create() { return new vesk::ListValueImpl(); }

namespace vesk {

// Writing past the end grows the list: on a list of size 2, entryAt(5) resizes it to 6, leaving
// indices 2 to 4 as default entries, like those SetNull stores.
ListValueImpl::Entry& ListValueImpl::entryAt(size_t index) {
  if (index >= entries_.size())
    entries_.resize(index + 1);
  return entries_[index];
}

// A wrong type yields null just as a wrong index does, so GetInt on a string entry reads 0 rather
// than another field.
const ListValueImpl::Entry* ListValueImpl::find(size_t index, cef_value_type_t type) const {
  if (index >= entries_.size() || entries_[index].type != type)
    return nullptr;
  return &entries_[index];
}

bool ListValueImpl::SetSize(size_t size) {
  entries_.resize(size);
  return true;
}

bool ListValueImpl::Clear() {
  entries_.clear();
  return true;
}

cef_value_type_t ListValueImpl::GetType(size_t index) {
  return index < entries_.size() ? entries_[index].type : VTYPE_INVALID;
}

bool ListValueImpl::GetBool(size_t index) {
  const Entry* entry = find(index, VTYPE_BOOL);
  return entry && entry->boolValue;
}

int ListValueImpl::GetInt(size_t index) {
  const Entry* entry = find(index, VTYPE_INT);
  return entry ? entry->intValue : 0;
}

double ListValueImpl::GetDouble(size_t index) {
  const Entry* entry = find(index, VTYPE_DOUBLE);
  return entry ? entry->doubleValue : 0.0;
}

CefString ListValueImpl::GetString(size_t index) {
  const Entry* entry = find(index, VTYPE_STRING);
  return entry ? entry->stringValue : CefString();
}

CefRefPtr<CefListValue> ListValueImpl::GetList(size_t index) {
  const Entry* entry = find(index, VTYPE_LIST);
  return entry ? entry->listValue : nullptr;
}

bool ListValueImpl::SetNull(size_t index) {
  entryAt(index) = Entry();
  return true;
}

// Builds the entry apart and moves it in whole, so the index's old value is replaced rather than
// mixed with the new fields.
template <class Fill>
bool ListValueImpl::store(size_t index, cef_value_type_t type, Fill fill) {
  Entry entry;
  entry.type = type;
  fill(entry);
  entryAt(index) = std::move(entry);
  return true;
}

bool ListValueImpl::SetBool(size_t index, bool value) {
  return store(index, VTYPE_BOOL, [value](Entry& entry) { entry.boolValue = value; });
}

bool ListValueImpl::SetInt(size_t index, int value) {
  return store(index, VTYPE_INT, [value](Entry& entry) { entry.intValue = value; });
}

bool ListValueImpl::SetDouble(size_t index, double value) {
  return store(index, VTYPE_DOUBLE, [value](Entry& entry) { entry.doubleValue = value; });
}

bool ListValueImpl::SetString(size_t index, const CefString& value) {
  return store(index, VTYPE_STRING, [&value](Entry& entry) { entry.stringValue = value; });
}

bool ListValueImpl::SetList(size_t index, CefRefPtr<CefListValue> value) {
  // A list cannot hold itself: that would be a reference cycle that is never freed.
  if (!value || value.get() == this)
    return false;
  return store(index, VTYPE_LIST, [&value](Entry& entry) { entry.listValue = value; });
}

}  // namespace vesk
