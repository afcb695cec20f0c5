/*
 * Shows a translated notice with a single button when a cache clear finishes, waiting in a modal
 * loop until the user dismisses it.
 */
#include "applications/client/panora/settings/clear_cache_callback.h"

#include "applications/client/panora/dialogs/message_dialog.h"
#include "applications/client/panora/settings/translator.h"

void ClearCacheCallback::OnFinished() {
  Translator* translator = Translator::getInstance();
  int result = 0;
  // Title, text and button label come from the translator by key.
  MessageDialog notice(
      &result, translator->Translate(QStringLiteral("BROWSER_VIEW_MESSAGE_DIALOG_CACHE_TITLE")),
      translator->Translate(QStringLiteral("BROWSER_VIEW_MESSAGE_DIALOG_CACHE_CONTENT")),
      translator->Translate(QStringLiteral("BROWSER_VIEW_MESSAGE_DIALOG_CACHE_BTN_YES")));
  notice.exec();
}
