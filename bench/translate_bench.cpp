// Throughput of whole translations: a generated room file of commands,
// assignments and conditions, translated in-process into a discarded stream.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "driver/zanto.h"

namespace fs = std::filesystem;

namespace {

/// A stream buffer that accepts and forgets everything.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string Declarations() {
  return "#var count 1\n#var score 2\n#flag doorOpen 3\n#object door 1\n"
         "#action set(f) 12\n#action position(o, x, y) 37\n#action print(m) 101\n"
         "#action move.obj(o, x, y, s, f) 81\n#test equaln(v, n) 1\n#test said(w) 14\n"
         "#message 1 \"A long message text that the directive wraps into several lines of VYR.\"\n";
}

std::string Statements(int copies) {
  std::ostringstream text;
  for (int i = 0; i < copies; ++i) {
    text << "if (count == " << i << " && (doorOpen || said(open door))) {\n"
         << "  set(doorOpen); position(door, 10, 20); [ a comment\n"
         << "  count += 2; score = count; ++count;\n"
         << "} else {\n  print(1); move.obj(ego, 100, 120, 3, doorOpen);\n}\n";
  }
  return text.str();
}

void BM_TranslateRoom(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("zanto_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string room = (dir / "rm1.cg").string();
  std::ofstream(room) << Declarations() << Statements(static_cast<int>(state.range(0)));
  NullBuffer sink;
  std::ostream out(&sink), err(&sink);
  for (auto _ : state) benchmark::DoNotOptimize(Run({"zanto", room}, out, err));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(room)));
  fs::remove_all(dir);
}
BENCHMARK(BM_TranslateRoom)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
