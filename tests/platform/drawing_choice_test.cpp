// How pages are drawn: Qt's variable when set, else software where GL is only emulated.
#include <gtest/gtest.h>

#include "platform/qtwebengine/pages/drawing_backend.h"

namespace {

using vesk::Drawing;

// Renderer probes for chooseDrawing: true stands for a software renderer, as the table below pairs
// it with kSoftware when no variable is set.
bool softwareRenderer() { return true; }
bool gpuRenderer() { return false; }
// Fails the test if called, so a probe that a set variable should have skipped shows up as an
// error.
bool unasked() {
  ADD_FAILURE() << "the renderer was probed although the variable decides";
  return true;
}

// Only an empty variable leaves the choice to the probe; "software" and "opengl" override either
// probe result.
TEST(DrawingChoiceTest, VariableDecidesWhenSetElseTheRenderer) {
  const struct {
    const char* variable;
    bool (*renderer)();
    Drawing expected;
  } cases[] = {
      {"", softwareRenderer, Drawing::kSoftware},
      {"", gpuRenderer, Drawing::kGl},
      {"software", softwareRenderer, Drawing::kSoftware},
      {"software", gpuRenderer, Drawing::kSoftware},
      {"opengl", softwareRenderer, Drawing::kGl},
      {"opengl", gpuRenderer, Drawing::kGl},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vesk::chooseDrawing(c.variable, c.renderer), c.expected)
        << "variable \"" << c.variable << "\", " << (c.renderer == gpuRenderer ? "GPU" : "software");
  }
}

TEST(DrawingChoiceTest, SetVariableSkipsTheRendererProbe) {
  // Any set value, "rhi" included, skips the probe; only "software" yields kSoftware.
  for (const char* variable : {"software", "opengl", "rhi"})
    EXPECT_EQ(vesk::chooseDrawing(variable, unasked) == Drawing::kSoftware,
              std::string(variable) == "software") << variable;
}

}  // namespace
