#ifndef APPLICATIONS_CLIENT_PANORA_SETTINGS_CLEAR_CACHE_CALLBACK_H_
#define APPLICATIONS_CLIENT_PANORA_SETTINGS_CLEAR_CACHE_CALLBACK_H_

#include "platform/cef_clear_cache_callback.h"
#include "platform/ref_counted_object.h"

// Tells the user that a cache clear has finished. A window keeps one for its whole life and hands
// it to every clear it starts.
class ClearCacheCallback : public vesk::RefCountedObject<CefClearCacheCallback> {
 public:
  // Shows the modal notice and returns once the user has dismissed it.
  void OnFinished() override;
};

#endif  // APPLICATIONS_CLIENT_PANORA_SETTINGS_CLEAR_CACHE_CALLBACK_H_
