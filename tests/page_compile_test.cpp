// The page's compile run natively: the same compile as the program's, its diagnostics as
// JSON lines, whatever the editors' line ends.
#include "web/page_compile.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>

#include "compiler/compile_entry.hpp"
#include "model/windows_1252.hpp"
#include "plot/route_plot.hpp"
#include "reading/compiled_scenario.hpp"
#include "reading/scenario_summary.hpp"
#include "sources/scenario_texts.hpp"
#include "tests/text_checks.hpp"

namespace scenario {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(PageCompile, TheBuiltInTextsCompileCleanWithAnyLineEnds) {
  const std::string line = utf8_from_1252(std::string(kLineSourceText));
  const std::string service = utf8_from_1252(std::string(kServiceSourceText));
  std::string lone_cr = line;
  std::replace(lone_cr.begin(), lone_cr.end(), '\n', '\r');
  for (const std::string& line_text : {line, lone_cr}) {
    const PageCompile compile = compile_page_sources(line_text, service, "Milano_Tortona", "5");
    EXPECT_EQ(compile.status, 0) << compile.diagnostics;
    ASSERT_TRUE(compile.clean_model.has_value());
    EXPECT_EQ(compiled_file_names(*compile.clean_model).size(), 3u);
    ASSERT_EQ(compile.sources.size(), 2u);
    EXPECT_EQ(compile.sources[0].bytes, with_crlf(std::string(kLineSourceText)));
  }
}

// A line source that stops the compile leaves the service source only checked; a run-time
// failure found there is told at its place, with the service source's name (read from a copy
// that outlives the telling).
TEST(PageCompile, AFailureInTheCheckedServiceSourceIsToldAtItsPlace) {
  const std::string line = replaced(utf8_from_1252(std::string(kLineSourceText)), "[generale]", "[general]");
  const std::string service =
      replaced(utf8_from_1252(std::string(kServiceSourceText)), "sabbia,    300", "sabbia,    3x0");
  const PageCompile compile = compile_page_sources(line, service, "Milano_Tortona", "5");
  EXPECT_EQ(compile.status, 2);
  std::istringstream lines(compile.diagnostics);
  bool told = false;
  for (std::string text; std::getline(lines, text);) {
    const nlohmann::json diagnostic = nlohmann::json::parse(text);
    told = told || (diagnostic["fault"] == 25 && diagnostic["file"] == "Milano_Tortona_5-.txt" && diagnostic["line"] == 4);
  }
  EXPECT_TRUE(told) << compile.diagnostics;
}

// The page draws and sums a clean compile from its model, and encodes a file only when it is
// downloaded: the picture and the summary must be those of the files, and the file asked for
// the one the program writes, whatever plan the model holds.
TEST(PageCompile, AModelReadsAsItsFilesAndEachFileIsEncodedWhenAskedFor) {
  const PageCompile compile = compile_page_sources(utf8_from_1252(std::string(kLineSourceText)),
                                                   utf8_from_1252(std::string(kServiceSourceText)), "Milano_Tortona", "5");
  ASSERT_TRUE(compile.clean_model.has_value()) << compile.diagnostics;
  const ScenarioModel& built_in = *compile.clean_model;
  const auto with_plan = [&](int32_t plan_mode, const LinePlan& plan) {
    ScenarioModel model = built_in;
    model.plan_mode = plan_mode;
    model.line_plan = plan;
    return model;
  };
  LinePlan not_computed(120);
  not_computed.set_starting_points();
  const std::vector<std::pair<std::string, ScenarioModel>> models = {
      {"built-in", built_in},
      {"no plan file", with_plan(0, built_in.line_plan)},
      {"plan never dimensioned", with_plan(1, LinePlan())},
      {"plan without its starting points", with_plan(1, LinePlan(120))},
      {"plan of its starting points alone", with_plan(1, not_computed)}};
  for (const auto& [what, model] : models) {
    SCOPED_TRACE(what);
    const std::vector<CompiledFileBytes> files = compiled_file_bytes(model);
    ASSERT_EQ(compiled_file_names(model).size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(compiled_file_names(model)[i], files[i].name);
      const std::optional<CompiledFileBytes> asked = page_compiled_file(model, files[i].name);
      ASSERT_TRUE(asked.has_value()) << files[i].name;
      EXPECT_TRUE(asked->bytes == files[i].bytes) << files[i].name;
    }
    EXPECT_FALSE(page_compiled_file(model, "Milano_Tortona_5-.txt").has_value());

    std::optional<std::string> plan;
    if (files.size() == 3) plan = files[0].bytes;
    const LoadedScenario from_files = load_scenario_bytes("Milano_Tortona", "5", files.back().bytes,
                                                          files[files.size() - 2].bytes, plan);
    const LoadedScenario from_model = load_compiled_model("Milano_Tortona", "5", model);
    EXPECT_EQ(from_model.plan_points, from_files.plan_points);
    for (const PlotView& view : {PlotView{}, PlotView{1000, 2500, false}, PlotView{40000, std::nullopt, true}})
      EXPECT_TRUE(render_route_svg(from_model, view) == render_route_svg(from_files, view)) << view.from_m.value_or(0);
    std::ostringstream summary_of_model, summary_of_files;
    print_document_text(summarise_scenario(from_model), summary_of_model);
    print_document_text(summarise_scenario(from_files), summary_of_files);
    EXPECT_EQ(summary_of_model.str(), summary_of_files.str());
  }
}

}  // namespace
}  // namespace scenario
