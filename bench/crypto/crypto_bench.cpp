/*
 * Each entry of kContests becomes two registered benchmarks, "name/ours" and "name/openssl", and
 * both run through throughput on the one shared input. The reporter collects bytes per second
 * keyed by those names, and main looks them up again by the same names to print the closing table.
 * Benchmarks are registered before benchmark::Initialize so that command-line filters and
 * repetitions apply to them.
 */
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/3des.h"
#include "base/sha1.h"
#include "base/sm3.h"
#include "base/sm4.h"

// Each routine runs over the same 1 MiB buffer, ours beside OpenSSL's, and the run ends with a
// table of the throughput ratio ours / OpenSSL.

namespace {

// 1 MiB is a multiple of both 16 and 8, so the SM4 length check passes, the 3DES loop covers the
// buffer exactly, and OpenSSL with padding off needs no final block.
constexpr int kSize = 1 << 20;
// 24 bytes are enough for the three-key 3DES; the SM4 routines take 16-byte keys and so read only
// the first 16.
const unsigned char kKey[24] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10,
                                0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78};
// Elements not listed are zero-initialised; this IV is used only by the two CBC contests.
const unsigned char kIv[16] = {0xA5, 0x5A, 0x01, 0x10};

using Work = void (*)(const unsigned char* in, unsigned char* out);

// Built once on first use from a fixed seed (1), so every run and every contest sees the same
// bytes.
const std::vector<unsigned char>& input() {
  static const std::vector<unsigned char> data = [] {
    std::mt19937 random(1);
    std::vector<unsigned char> bytes(kSize);
    for (auto& b : bytes)
      b = static_cast<unsigned char>(random());
    return bytes;
  }();
  return data;
}

// SetBytesProcessed is what makes the library report the "bytes_per_second" counter that
// RateReporter reads; iterations times 1 MiB is the total.
void throughput(benchmark::State& state, Work work) {
  std::vector<unsigned char> out(kSize);
  for (auto _ : state) {
    work(input().data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}

// The digest is fetched and freed on every call, so that cost falls inside each timed iteration.
void opensslDigest(const char* name, const unsigned char* in, unsigned char* out) {
  EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
  EVP_Digest(in, kSize, out, nullptr, md, nullptr);
  EVP_MD_free(md);
}

// Padding is turned off so OpenSSL produces exactly kSize bytes, matching our routines, which add
// none.
void opensslCipher(const char* name, const unsigned char* in, unsigned char* out) {
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int length = 0;
  EVP_EncryptInit_ex(context, cipher, nullptr, kKey, kIv);
  EVP_CIPHER_CTX_set_padding(context, 0);
  EVP_EncryptUpdate(context, out, &length, in, kSize);
  EVP_EncryptFinal_ex(context, out + length, &length);
  EVP_CIPHER_CTX_free(context);
  EVP_CIPHER_free(cipher);
}

struct Contest {
  const char* name;
  Work ours;
  Work openssl;
};

// The names here form both the benchmark names and the keys main uses to find their rates
// afterwards.
const Contest kContests[] = {
    {"SM3", [](const unsigned char* in, unsigned char* out) { soft_tcm_sch_hash(kSize, in, out); },
     [](const unsigned char* in, unsigned char* out) { opensslDigest("SM3", in, out); }},
    {"SM4-ECB", [](const unsigned char* in, unsigned char* out) {
       SMS4EncryptECB(kKey, in, kSize, out);
     },
     [](const unsigned char* in, unsigned char* out) { opensslCipher("SM4-ECB", in, out); }},
    {"SM4-CBC", [](const unsigned char* in, unsigned char* out) {
       soft_tcm_sms4_encrypt(kIv, in, kSize, out, kKey);
     },
     [](const unsigned char* in, unsigned char* out) { opensslCipher("SM4-CBC", in, out); }},
    {"SHA-1", [](const unsigned char* in, unsigned char* out) { SHA1R(in, kSize, out); },
     [](const unsigned char* in, unsigned char* out) { opensslDigest("SHA1", in, out); }},
    {"3DES", [](const unsigned char* in, unsigned char* out) {
       // Our 3DES takes one 8-byte block per call, so this makes 131072 calls per 1 MiB.
       for (int offset = 0; offset < kSize; offset += 8)
         Encrypt_3DES_EDE(in + offset, kKey, out + offset);
     },
     [](const unsigned char* in, unsigned char* out) { opensslCipher("DES-EDE3-ECB", in, out); }},
};

// Shows the usual console table and keeps each benchmark's best bytes per second (the best of the
// repetitions with --benchmark_repetitions, which steadies the ratio on a busy machine).
class RateReporter : public benchmark::ConsoleReporter {
 public:
  // Only RT_Iteration runs count, which leaves out the mean/median aggregate rows; operator[]
  // starts a missing name at 0 before std::max.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find("bytes_per_second");
      if (run.run_type == Run::RT_Iteration && rate != run.counters.end())
        rates[run.benchmark_name()] = std::max(rates[run.benchmark_name()], rate->second.value);
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Contest& contest : kContests) {
    benchmark::RegisterBenchmark((std::string(contest.name) + "/ours").c_str(), throughput,
                                 contest.ours);
    benchmark::RegisterBenchmark((std::string(contest.name) + "/openssl").c_str(), throughput,
                                 contest.openssl);
  }
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // The empty first column heads the contest names.
  std::printf("\n%-8s %12s %12s %8s\n", "", "ours MB/s", "OpenSSL MB/s", "ratio");
  for (const Contest& contest : kContests) {
    const double ours = reporter.rates[std::string(contest.name) + "/ours"];
    const double openssl = reporter.rates[std::string(contest.name) + "/openssl"];
    // A contest is left out when either side has no rate, for example when a filter skipped it,
    // since operator[] then gives 0.
    if (ours > 0 && openssl > 0)
      std::printf("%-8s %12.1f %12.1f %7.2fx\n", contest.name, ours / 1e6, openssl / 1e6,
                  ours / openssl);
  }
  benchmark::Shutdown();
  return 0;
}
