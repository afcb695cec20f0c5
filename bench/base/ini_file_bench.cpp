// Loads a generated 1 MB settings file with IniFile and with QSettings (INI format), then prints
// both times and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QSettings>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "base/ini_file.h"

namespace {

std::string g_path;

// About 1 MiB of sections with comments and entries, the shape of a real settings file.
void writeSettingsFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  size_t written = 0;
  for (int section = 0; written < (1u << 20); ++section) {
    std::string text = "; settings group " + std::to_string(section) + "\n[section_" +
                       std::to_string(section) + "]\n";
    for (int key = 0; key < 40; ++key) {
      text += "key_" + std::to_string(key) + "=value " + std::to_string(section * 40 + key) +
              " of a typical length\n";
    }
    out << text;
    written += text.size();
  }
}

void BM_IniFileLoad(benchmark::State& state) {
  for (auto _ : state) {
    base::files::IniFile ini;
    if (ini.Load(g_path) != base::files::IniFile::kOk)
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(ini.GetSectionNum());
  }
}
BENCHMARK(BM_IniFileLoad)->Unit(benchmark::kMillisecond);

void BM_QSettingsLoad(benchmark::State& state) {
  long stamp = 1000000000;
  for (auto _ : state) {
    state.PauseTiming();
    // QSettings keeps parsed files in a process-wide cache and reuses them while the file's
    // modification time is unchanged; a new time makes it read and parse the file again.
    const timespec times[2] = {{++stamp, 0}, {stamp, 0}};
    utimensat(AT_FDCWD, g_path.c_str(), times, 0);
    state.ResumeTiming();
    QSettings settings(QString::fromStdString(g_path), QSettings::IniFormat);
    // Sections are parsed lazily; listing the keys parses them all, as IniFile does on load.
    benchmark::DoNotOptimize(settings.allKeys().size());
  }
}
BENCHMARK(BM_QSettingsLoad)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean time per iteration for the closing comparison.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char dir[] = "/tmp/ini-file-bench-XXXXXX";
  if (!mkdtemp(dir))
    return 1;
  g_path = std::string(dir) + "/settings.ini";
  writeSettingsFile(g_path);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  unlink(g_path.c_str());
  rmdir(dir);
  const auto ini = reporter.times.find("BM_IniFileLoad");
  const auto qt = reporter.times.find("BM_QSettingsLoad");
  if (ini == reporter.times.end() || qt == reporter.times.end())
    return 0;
  std::printf("IniFile %.2f ms, QSettings %.2f ms: IniFile is %.2fx as fast\n", ini->second,
              qt->second, qt->second / ini->second);
  return 0;
}
