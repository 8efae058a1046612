// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lotto-report run in the test's own process, with its output caught, and the small things the
// report tests share: CSV lines split into fields, files read back.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_command.h"
#include "support/built_program.h"

namespace lotto::test {

// The exit status and output of lotto-report, run in-process or as the built program.
using ReportRun = ProgramRun;

inline ReportRun RunInProcess(const std::vector<std::string>& args,
                              const std::filesystem::path& savedFile = {}) {
  std::ostringstream out, err;
  ReportRun run;
  run.exitCode = RunReport(args, ReportEnvironment{out, err, savedFile});
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fields of a line without quoted commas.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace lotto::test
