/*
 * Keeps the single FrameworkState of the process, built on the first call.
 */
#include "platform/framework/framework_state.h"

namespace vesk {

FrameworkState& FrameworkState::instance() {
  static FrameworkState state;
  return state;
}

}  // namespace vesk
