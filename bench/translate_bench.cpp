// Throughput of whole translations, in-process into a discarded stream: a
// generated room file of commands, assignments and conditions, and the shapes
// of input that each stress one step of the translator.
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

/// Translates the room text, written to a file of its own, over and over.
void TranslateText(benchmark::State& state, const std::string& text) {
  fs::path dir = fs::temp_directory_path() / ("zanto_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string room = (dir / "rm1.cg").string();
  std::ofstream(room) << text;
  NullBuffer sink;
  std::ostream out(&sink), err(&sink);
  // Messages go to a stream apart from the translation, as on a terminal.
  for (auto _ : state) benchmark::DoNotOptimize(Run({"zanto", room}, out, err, false));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(room)));
  fs::remove_all(dir);
}

void BM_TranslateRoom(benchmark::State& state) {
  TranslateText(state, Declarations() + Statements(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TranslateRoom)->Arg(100)->Arg(10000);

/// The shapes of input that stress one step each: a condition of many terms
/// (conditions), blocks nested 200 deep (blocks and the reader's push-back),
/// many declarations (symbol tables) and unknown words (warnings).
void BM_LongCondition(benchmark::State& state) {
  std::string text = Declarations() + "if (count == 1";
  for (int64_t i = 0; i < state.range(0); ++i) text += " &&\ncount > " + std::to_string(i);
  TranslateText(state, text + ") {\n  ++count;\n}\n");
}
BENCHMARK(BM_LongCondition)->Arg(100000);

void BM_NestedBlocks(benchmark::State& state) {
  std::string text = Declarations();
  for (int64_t block = 0; block < state.range(0); ++block) {
    for (int depth = 0; depth < 200; ++depth) text += "if (count) {\n";
    text += "++count;\n" + std::string(200, '}') + "\n";
  }
  TranslateText(state, text);
}
BENCHMARK(BM_NestedBlocks)->Arg(100);

void BM_Declarations(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += "#var room.var" + std::to_string(i) + " " + std::to_string(i % 256) + "\n";
  TranslateText(state, text);
}
BENCHMARK(BM_Declarations)->Arg(100000);

void BM_UnknownWords(benchmark::State& state) {
  std::string text = Declarations();
  for (int64_t i = 0; i < state.range(0); ++i) text += "polish.lamp(door, v12, quux);\n";
  TranslateText(state, text);
}
BENCHMARK(BM_UnknownWords)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
