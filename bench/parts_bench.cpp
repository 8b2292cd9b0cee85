// Throughput of the parts a translation spends its time in: the token reader
// over a source file, symbol lookup through the search list, and the output
// gate writing text and numbers into its buffer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/output.h"
#include "reader/input.h"
#include "reader/token.h"
#include "reader/translation.h"
#include "symbols/builtins.h"
#include "symbols/symbol.h"

namespace fs = std::filesystem;

namespace {

/// Source text of typical statements: commands, assignments, conditions,
/// strings and comment lines.
std::string Source(int copies) {
  std::ostringstream text;
  for (int i = 0; i < copies; ++i)
    text << "if (room.no == " << i << " && (doorOpen || said(open door))) {\n"
         << "  position(door, 10, 20); [ a comment line\n"
         << "  count += 2; score = count; ++count; print(\"a string\");\n}\n";
  return text.str();
}

void BM_TokenReader(benchmark::State& state) {
  fs::path file = fs::temp_directory_path() / ("zanto_reader_" + std::to_string(getpid()));
  std::ofstream(file) << Source(static_cast<int>(state.range(0)));
  std::ostringstream messages;
  int64_t tokens = 0;
  for (auto _ : state) {
    Translation t(messages, nullptr, 0);
    OpenSourceFile(t, file.string());
    while (NewToken(t)) ++tokens;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
  state.counters["tokens"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  fs::remove(file);
}
BENCHMARK(BM_TokenReader)->Arg(10000);

void BM_SymbolLookup(benchmark::State& state) {
  SymbolTables t;
  InstallBuiltins(t);
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.push_back("room.var" + std::to_string(i));
    AddSymbol(t, t.vars, names.back().c_str(), T_VAR, i);
    names.push_back("cmd" + std::to_string(i));
    AddSymbol(t, t.symbols, names.back().c_str(), T_ACTION, i % 182);
  }
  // Misses and built-in words, as the main loop meets them.
  for (const char* word : {"if", "&&", "+=", "unknown.word", "=="}) names.push_back(word);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lookup(t, names[next]));
    if (++next == names.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SymbolLookup)->Arg(100)->Arg(10000);

void BM_Output(benchmark::State& state) {
  std::ostringstream sink;
  const int16_t fileDepth = 1;
  Output out(fileDepth);
  out.setSink(&sink);
  int64_t lines = 0;
  for (auto _ : state) {
    out << "("
        << "_door"
        << " posn: (* 2 " << 80 << ") " << 120 << ")"
        << "\n";
    if (++lines % 100000 == 0) {  // keeps the sink from growing without bound
      out.flush();
      sink.str("");
    }
  }
  out.flush();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Output);

}  // namespace
