# Third-party libraries. All come from Debian packages except SQLite3 Multiple Ciphers,
# whose pinned amalgamation is fetched into the build tree by scripts/fetch_sqlite3mc.sh.
find_package(PkgConfig REQUIRED)

if(NOT PANORA_FUZZ)
  find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Svg PrintSupport Quick
               WebEngineCore WebEngineWidgets WebChannel Test)
  pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  # minizip reads with zlib, which a static copy of the platform layer names itself.
  find_package(ZLIB REQUIRED)
  # IDNA and the confusable checks for the host names the window shows.
  pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
  find_package(X11 REQUIRED)
  find_package(Threads REQUIRED)
  if(PANORA_TESTS)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
    # The reference the crypto tests and benchmarks compare our routines with.
    find_package(OpenSSL 3 REQUIRED)
  endif()

  set(SQLITE3MC_DIR ${CMAKE_BINARY_DIR}/_deps/sqlite3mc)
  if(NOT EXISTS ${SQLITE3MC_DIR}/sqlite3.c OR NOT EXISTS ${SQLITE3MC_DIR}/sqlite3.h)
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fetch_sqlite3mc.sh ${SQLITE3MC_DIR}
                    RESULT_VARIABLE fetch_result)
    if(NOT fetch_result EQUAL 0)
      message(FATAL_ERROR "Could not fetch the SQLite3 Multiple Ciphers amalgamation")
    endif()
  endif()
  # The library's default cipher (chacha20) is kept: no cipher is configured.
  add_library(sqlite3mc STATIC ${SQLITE3MC_DIR}/sqlite3.c)
  target_include_directories(sqlite3mc SYSTEM PUBLIC ${SQLITE3MC_DIR})
  target_compile_definitions(sqlite3mc PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
  target_compile_options(sqlite3mc PRIVATE -w)
  target_link_libraries(sqlite3mc PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
endif()
