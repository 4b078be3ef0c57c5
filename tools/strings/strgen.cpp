// tessaly_strgen OUTPUT.cpp BLOCK.txt...
// Reads the language blocks of the string table and writes the C++ source that
// compiles them into the program. Any fault in a block is reported, compiler
// style, and fails the run (and with it the build) without writing OUTPUT.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/strings/block_file.h"
#include "tools/strings/table_source.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tessaly_strgen OUTPUT.cpp BLOCK.txt...\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::vector<std::string> errors;
  std::vector<StringBlock> blocks;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path file = argv[i];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      errors.push_back(file.string() + ": cannot be read");
      continue;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (auto block = ParseBlockFile(file.string(), content.str(), errors))
      blocks.push_back(std::move(*block));
  }
  CheckBlocksApart(blocks, errors);
  if (!errors.empty()) {
    for (const std::string& error : errors) std::cerr << "error: " << error << "\n";
    std::filesystem::remove(output);
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  WriteTableSource(blocks, out);
  out.close();
  if (!out) {
    std::cerr << "error: " << output.string() << ": cannot be written\n";
    return 1;
  }
  return 0;
}
