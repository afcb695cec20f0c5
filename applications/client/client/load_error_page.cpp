/*
 * Builds the page shown when a frame fails to load. The template is read once from a
 * password-protected zip archive into a string the caller keeps, filled with the escaped error
 * text and failed address, then loaded into the frame as a Base64 data address.
 */
#include "applications/client/client/load_error_page.h"

#include "base/str_util.h"
#include "platform/cef_stream_reader.h"
#include "platform/cef_url_util.h"
#include "platform/cef_zip_reader.h"

namespace load_error_page {

namespace {

constexpr char kEntry[] = "error.page";
constexpr size_t kReadPiece = 4096;

constexpr char kUnknownError[] = "未知错误，请重试";
constexpr char kUnknownErrorWithCode[] = "未知错误，错误码：";

// Escapes the five characters that matter in HTML text and attributes: "a<b" becomes "a&lt;b".
std::string escapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void replaceFirst(std::string& page, const std::string& placeholder, const std::string& text) {
  // Only the first occurrence is replaced; a template without the placeholder is left unchanged.
  const size_t at = page.find(placeholder);
  if (at != std::string::npos)
    page.replace(at, placeholder.size(), text);
}

// Reads the zip reader's current entry; false on a read error (a wrong password shows there).
bool readEntry(CefRefPtr<CefZipReader> zip, std::string& content) {
  char piece[kReadPiece];
  for (;;) {
    const int read = zip->ReadFile(piece, sizeof(piece));
    // A negative count is a read error; zero marks the end of the entry.
    if (read < 0)
      return false;
    if (read == 0)
      return true;
    content.append(piece, static_cast<size_t>(read));
  }
}

}  // namespace

bool ReadTemplate(const std::string& archive, const std::string& password, std::string& page) {
  page.clear();
  CefRefPtr<CefStreamReader> stream = CefStreamReader::CreateForFile(archive);
  if (!stream)
    return false;
  CefRefPtr<CefZipReader> zip = CefZipReader::Create(stream);
  // An archive that opens with no entries reads as a failure.
  if (!zip || !zip->MoveToFirstFile())
    return false;
  do {
    // Entries with other names, or that fail to open, are skipped.
    if (zip->GetFileName().ToString() != kEntry || !zip->OpenFile(password))
      continue;
    std::string content;
    const bool complete = readEntry(zip, content);
    zip->CloseFile();
    // Half an entry, or bytes decrypted with a wrong password, would show as a broken page.
    if (complete)
      page = content;
    // The search stops at the first matching entry that opens, whether or not it was read in full.
    break;
  } while (zip->MoveToNextFile());
  zip->Close();
  // An empty entry gives false, exactly as a missing one does.
  return !page.empty();
}

std::string Fill(const std::string& page, int errorCode, const std::string& errorText,
                 const std::string& failedUrl) {
  std::string filled = page;
  // Only that exact text gets the code appended: code -105 gives kUnknownErrorWithCode followed by
  // "-105".
  const std::string info =
      errorText == kUnknownError
          ? kUnknownErrorWithCode + base::utils::WStringToUTF8(std::to_wstring(errorCode))
          : errorText;
  // Escaped once and used for both address placeholders.
  const std::string url = escapeHtml(failedUrl);
  replaceFirst(filled, "{{errInfo}}", escapeHtml(info));
  replaceFirst(filled, "{{errUrl}}", url);
  replaceFirst(filled, "{{originUrl}}", url);
  return filled;
}

std::string DataAddress(const std::string& page) {
  // The page's bytes are encoded, so UTF-8 text survives unchanged in the address.
  const CefString base64 = CefBase64Encode(page.data(), page.size());
  return "data:text/html;base64," + CefURIEncode(base64, false).ToString();
}

void Show(std::string& pageTemplate, const std::string& password, CefRefPtr<CefFrame> frame,
          cef_errorcode_t errorCode, const CefString& errorText, const CefString& failedUrl) {
  if (!frame)
    return;
  // A failed read leaves the template empty, so the next call tries the archive again.
  if (pageTemplate.empty() && !ReadTemplate(kArchive, password, pageTemplate))
    return;
  const std::string page =
      Fill(pageTemplate, errorCode, errorText.ToString(), failedUrl.ToString());
  // The error page replaces whatever the frame held.
  frame->LoadURL(DataAddress(page));
}

}  // namespace load_error_page
