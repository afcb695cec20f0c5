#ifndef PLATFORM_CEF_LIST_VALUE_H_
#define PLATFORM_CEF_LIST_VALUE_H_

#include <cstddef>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"

// An ordered list of typed values, the arguments of a process message. Setting an index past
// the end grows the list; the new entries between are null.
class CefListValue : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefListValue> Create();

  virtual bool IsValid() = 0;
  virtual size_t GetSize() = 0;
  virtual bool SetSize(size_t size) = 0;
  virtual bool Clear() = 0;
  // VTYPE_INVALID for an index past the end.
  virtual cef_value_type_t GetType(size_t index) = 0;
  // Getters answer false, 0, 0.0, empty text or null when the entry has another type.
  virtual bool GetBool(size_t index) = 0;
  virtual int GetInt(size_t index) = 0;
  virtual double GetDouble(size_t index) = 0;
  virtual CefString GetString(size_t index) = 0;
  virtual CefRefPtr<CefListValue> GetList(size_t index) = 0;
  virtual bool SetNull(size_t index) = 0;
  virtual bool SetBool(size_t index, bool value) = 0;
  virtual bool SetInt(size_t index, int value) = 0;
  virtual bool SetDouble(size_t index, double value) = 0;
  virtual bool SetString(size_t index, const CefString& value) = 0;
  virtual bool SetList(size_t index, CefRefPtr<CefListValue> value) = 0;
};

#endif  // PLATFORM_CEF_LIST_VALUE_H_
