// SPDX-License-Identifier: GPL-3.0-or-later
// Writes lotto-report's bash completion: the script's template with the tables of the options
// put in from the program's own option table, so that the completion offers what the program
// takes. Run by the build: write_completion TEMPLATE OUTPUT.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "report/report_completion.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_completion TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string scriptTemplate{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (!in.eof() && !in) {
    std::cerr << "write_completion: " << argv[1] << " could not be read\n";
    return 1;
  }
  const auto script = lotto::CompletionScript(scriptTemplate);
  if (!script) {
    std::cerr << "write_completion: " << argv[1] << " has no line "
              << lotto::kCompletionTablesMarker << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *script;
  out.close();
  if (!out) {
    std::cerr << "write_completion: " << argv[2] << " could not be written\n";
    return 1;
  }
  return 0;
}
