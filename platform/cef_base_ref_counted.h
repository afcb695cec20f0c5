#ifndef PLATFORM_CEF_BASE_REF_COUNTED_H_
#define PLATFORM_CEF_BASE_REF_COUNTED_H_

// Every engine object is reference counted through this base. Interfaces inherit it virtually,
// so an object implementing several of them still has one count.
class CefBaseRefCounted {
 public:
  virtual void AddRef() const = 0;
  // Returns true when this call dropped the last reference and the object is gone.
  virtual bool Release() const = 0;
  virtual bool HasOneRef() const = 0;
  virtual bool HasAtLeastOneRef() const = 0;

 protected:
  virtual ~CefBaseRefCounted() = default;
};

#endif  // PLATFORM_CEF_BASE_REF_COUNTED_H_
