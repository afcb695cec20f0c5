// The site-list store on a table of 10,000 rows. Every call opens and keys the file, so the
// open+key benchmarks show how much of a call is the cipher's key derivation: the keyed open
// minus the unkeyed one.
//
//   build/bench/bin/store_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "applications/client/client/site_list/gmssl_tool.h"
#include "base/deployment_settings.h"

namespace {

constexpr int kRows = 10000;

std::string g_keyed_path;
std::string g_plain_path;
std::string g_key;

bool exec(const std::string& path, const std::string& key, const std::string& sql) {
  sqlite3* db = nullptr;
  int status = sqlite3_open(path.c_str(), &db);
  if (status == SQLITE_OK && !key.empty())
    status = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  if (status == SQLITE_OK)
    status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (status != SQLITE_OK)
    std::fprintf(stderr, "%s: %s\n", path.c_str(), db ? sqlite3_errmsg(db) : "no memory");
  sqlite3_close(db);
  return status == SQLITE_OK;
}

// Copies the build-made database into `dir` and fills it with kRows rows, a third in each mode.
bool prepare(const std::string& dir) {
  g_key = base::files::DeploymentSettings(PANORA_OUT_DIR "/deployment.ini").databaseKey();
  g_keyed_path = dir + "/wtpd";
  g_plain_path = dir + "/plain";
  std::error_code error;
  std::filesystem::copy_file(PANORA_OUT_DIR "/wtpd", g_keyed_path, error);
  if (error || g_key.empty())
    return false;
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kRows) +
      ") INSERT INTO sm_whitelist (url, is_sm, rank) "
      "SELECT 'https://host' || i || '.example.org/%', i % 3, i % 7 FROM n";
  gmssl_tool::SetDatabaseKey(g_key);
  gmssl_tool::SetDatabasePath(g_keyed_path);
  return exec(g_keyed_path, g_key, fill) &&
         exec(g_plain_path, std::string(), "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
}

void BM_GetGmsslList(benchmark::State& state) {
  for (auto _ : state) {
    const std::string list = gmssl_tool::GetGmsslList();
    if (list.compare(0, 17, "{\"code\":\"000000\",") != 0)
      state.SkipWithError(list.c_str());
    benchmark::DoNotOptimize(list);
  }
}

void BM_IsGmsslUrl(benchmark::State& state, const char* url, bool expected) {
  for (auto _ : state) {
    if (gmssl_tool::IsGmsslUrl(url) != expected)
      state.SkipWithError("unexpected answer");
  }
}

// Open, key and read the first page: what every store call pays before its own statement.
void BM_OpenKeyTrivialStatement(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* db = nullptr;
    const bool opened = gmssl_tool::OpenDeCWTPD(&db) == SQLITE_OK &&
                        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!opened)
      state.SkipWithError("open failed");
  }
}

// The same without a key, on an unencrypted file.
void BM_OpenUnkeyedTrivialStatement(benchmark::State& state) {
  for (auto _ : state) {
    if (!exec(g_plain_path, std::string(), "SELECT count(*) FROM sqlite_master"))
      state.SkipWithError("open failed");
  }
}

void withMedian(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_GetGmsslList)->Apply(withMedian);
// The address matches a GM row (host2 has mode 2) or no row at all (every row is scanned).
BENCHMARK_CAPTURE(BM_IsGmsslUrl, hit, "https://host2.example.org/x", true)->Apply(withMedian);
BENCHMARK_CAPTURE(BM_IsGmsslUrl, miss, "https://elsewhere.example.org/", false)
    ->Apply(withMedian);
BENCHMARK(BM_OpenKeyTrivialStatement)->Apply(withMedian);
BENCHMARK(BM_OpenUnkeyedTrivialStatement)->Apply(withMedian);

}  // namespace

int main(int argc, char** argv) {
  char dir_template[] = "/tmp/store-bench-XXXXXX";
  if (!mkdtemp(dir_template))
    return 2;
  const std::string dir = dir_template;
  int status = 1;
  if (prepare(dir)) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    status = 0;
  }
  std::filesystem::remove_all(dir);
  return status;
}
