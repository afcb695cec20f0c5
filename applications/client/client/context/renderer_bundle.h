#ifndef APPLICATIONS_CLIENT_CLIENT_CONTEXT_RENDERER_BUNDLE_H_
#define APPLICATIONS_CLIENT_CLIENT_CONTEXT_RENDERER_BUNDLE_H_

class BrowserView;

// The program's record of one engine browser: which window holds it, and that window's page area.
struct RendererBundle {
  int browserId = 0;
  unsigned long containerHandle = 0;
  // Not owned: a registered window.
  BrowserView* window = nullptr;
};

#endif  // APPLICATIONS_CLIENT_CLIENT_CONTEXT_RENDERER_BUNDLE_H_
