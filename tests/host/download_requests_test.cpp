// The downloads pages' requests for running downloads: their order, what a paused download does
// with a resume, and the state text each update reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications/client/client/downloads/download_requests.h"
#include "tests/fakes/fake_download_item_callback.h"

namespace {

using Calls = std::vector<std::string>;

CefRefPtr<fakes::FakeDownloadItemCallback> control() {
  return new fakes::FakeDownloadItemCallback;
}

TEST(DownloadRequestsTest, QueuedRequestsApplyInOrderAtTheirOwnDownloadsUpdate) {
  DownloadRequests requests;
  requests.Started(5);
  requests.Request(5, DownloadRequests::kPause);
  requests.Request(9, DownloadRequests::kCancel);
  requests.Request(5, DownloadRequests::kResume);
  CefRefPtr<fakes::FakeDownloadItemCallback> five = control();
  EXPECT_EQ(requests.Apply(5, five, false, false), "resume");
  EXPECT_EQ(five->calls, (Calls{"pause", "resume"}));
  // Taken: the next update applies nothing again.
  requests.Apply(5, five, false, false);
  EXPECT_EQ(five->calls.size(), 2u);

  // The other download's request waited for its own update.
  CefRefPtr<fakes::FakeDownloadItemCallback> nine = control();
  EXPECT_EQ(requests.Apply(9, nine, false, false), "cancel");
  EXPECT_EQ(nine->calls, Calls{"cancel"});
}

TEST(DownloadRequestsTest, UnknownActionIsDroppedWithoutEffect) {
  DownloadRequests requests;
  requests.Request(5, 7);
  requests.Request(5, -1);
  CefRefPtr<fakes::FakeDownloadItemCallback> callback = control();
  EXPECT_EQ(requests.Apply(5, callback, false, false), "");
  EXPECT_TRUE(callback->calls.empty());
  // Nothing was kept as paused: a resume waits for an update.
  requests.Request(5, DownloadRequests::kResume);
  EXPECT_TRUE(callback->calls.empty());
}

TEST(DownloadRequestsTest, StateTextFollowsRequestsAndTheEngineAndGoesWhenTheDownloadEnds) {
  DownloadRequests requests;
  requests.Started(4);
  requests.Started(5);
  EXPECT_EQ(requests.StateText(5), "resume");
  CefRefPtr<fakes::FakeDownloadItemCallback> callback = control();

  // The update that applies the pause still shows the download running; the text is "pause".
  requests.Request(5, DownloadRequests::kPause);
  EXPECT_EQ(requests.Apply(5, callback, false, false), "pause");
  EXPECT_EQ(requests.StateText(5), "pause");
  // The engine reports it paused, then unpaused without a request of the page's.
  EXPECT_EQ(requests.Apply(5, callback, false, true), "pause");
  EXPECT_EQ(requests.Apply(5, callback, false, false), "resume");
  EXPECT_EQ(requests.Apply(5, callback, false, true), "pause");
  // The last update keeps its text, then the text is gone; the other download's stays.
  EXPECT_EQ(requests.Apply(5, callback, true, true), "pause");
  EXPECT_EQ(requests.StateText(5), "");
  EXPECT_EQ(requests.StateText(4), "resume");

  // A cancel request's text stays while the engine reports the download unpaused.
  requests.Request(4, DownloadRequests::kCancel);
  EXPECT_EQ(requests.Apply(4, callback, false, false), "cancel");
  EXPECT_EQ(requests.Apply(4, callback, false, false), "cancel");

  // A download never started has no text of its own.
  EXPECT_EQ(requests.Apply(8, callback, true, false), "");
}

TEST(DownloadRequestsTest, ResumeOfAPausedDownloadActsAtOnce) {
  DownloadRequests requests;
  CefRefPtr<fakes::FakeDownloadItemCallback> callback = control();
  requests.Request(5, DownloadRequests::kPause);
  requests.Apply(5, callback, false, false);
  ASSERT_EQ(callback->calls, Calls{"pause"});

  requests.Request(5, DownloadRequests::kResume);
  EXPECT_EQ(callback->calls, (Calls{"pause", "resume"}));
  // The queued resume still applies at the next update; the paused entry is gone, so a second
  // resume waits for it too.
  requests.Request(5, DownloadRequests::kResume);
  EXPECT_EQ(callback->calls.size(), 2u);

  // Any other request only takes the paused entry.
  requests.Request(6, DownloadRequests::kPause);
  CefRefPtr<fakes::FakeDownloadItemCallback> other = control();
  requests.Apply(6, other, false, false);
  requests.Request(6, DownloadRequests::kCancel);
  requests.Request(6, DownloadRequests::kResume);
  EXPECT_EQ(other->calls, Calls{"pause"});
}

}  // namespace
