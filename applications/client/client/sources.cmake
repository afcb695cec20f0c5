# The program's files, listed once: the program and the fuzz build both read this list.

# The readers of outside input the fuzz targets drive: the download record and page calls.
set(CLIENT_READER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/page_call_arguments.cpp)

set(CLIENT_SOURCES
  ${CLIENT_READER_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/context/browser_context_impl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/context/browser_context_impl_private.cpp
  ${CMAKE_CURRENT_LIST_DIR}/context/load_error_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/context/navigate_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_record_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_requests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/downloads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/downloads_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/unfinished_downloads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/page_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/page_command_dispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_list/gmssl_tool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/client_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/engine_startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/profile_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/second_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/startup_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/v8_handler_ex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/context/window_stacking.cpp)

set(CLIENT_HEADERS
  ${CMAKE_CURRENT_LIST_DIR}/context/browser_context_impl.h
  ${CMAKE_CURRENT_LIST_DIR}/context/browser_context_impl_private.h
  ${CMAKE_CURRENT_LIST_DIR}/context/load_error_page.h
  ${CMAKE_CURRENT_LIST_DIR}/context/navigate_filter.h
  ${CMAKE_CURRENT_LIST_DIR}/context/renderer_bundle.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_record.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_record_store.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_requests.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/downloads.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/downloads_page.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/running_download.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/unfinished_downloads.h
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/page_call_arguments.h
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/page_calls.h
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/page_command_dispatcher.h
  ${CMAKE_CURRENT_LIST_DIR}/site_list/gmssl_tool.h
  ${CMAKE_CURRENT_LIST_DIR}/startup/client_main.h
  ${CMAKE_CURRENT_LIST_DIR}/startup/engine_startup.h
  ${CMAKE_CURRENT_LIST_DIR}/startup/profile_lock.h
  ${CMAKE_CURRENT_LIST_DIR}/startup/second_start.h
  ${CMAKE_CURRENT_LIST_DIR}/startup/startup_notice.h
  ${CMAKE_CURRENT_LIST_DIR}/page_calls/v8_handler_ex.h
  ${CMAKE_CURRENT_LIST_DIR}/context/window_stacking.h)
