#pragma once

// The page's compile, apart from WebAssembly: the module's entry hands it the editors' texts
// and turns its result into JavaScript values, and the tests run it natively, under the
// sanitizers too.
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_entry.hpp"

namespace scenario {

// Every line end of an editor's text as CR LF: a lone LF or a lone CR alike.
std::string with_crlf(const std::string& text);

struct PageCompile {
  int status = 0;                         // the status the program would exit with
  int faults = 0;                         // faults and warnings told among the diagnostics
  int warnings = 0;
  std::string diagnostics;                // JSON lines
  std::vector<CompiledFileBytes> sources;  // both sources as the program reads them; none when not UTF-8
  // The model of a compile clean of faults, whose files are encoded only when they are asked
  // for (page_compiled_file); compiled_file_names gives their names.
  std::optional<ScenarioModel> clean_model;
};

// Compiles the two editor texts (UTF-8) under the scenario's name and number, as the program
// compiles them once saved: Windows-1252, CR LF.
PageCompile compile_page_sources(const std::string& line_text, const std::string& service_text, const std::string& name,
                                 const std::string& number);

// One compiled file of a clean compile, encoded now, as the program writes it; none for a name
// it does not write.
std::optional<CompiledFileBytes> page_compiled_file(const ScenarioModel& clean_model, const std::string& file_name);

}  // namespace scenario
