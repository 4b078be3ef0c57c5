#include "tools/strings/table_source.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

void CheckBlocksApart(std::span<const StringBlock> Blocks, std::vector<std::string>& Errors) {
  std::vector<const StringBlock*> by_base;
  for (const StringBlock& block : Blocks) by_base.push_back(&block);
  std::ranges::sort(by_base, {}, &StringBlock::Base);
  for (std::size_t i = 0; i < by_base.size(); ++i)
    for (std::size_t k = i + 1; k < by_base.size(); ++k) {
      const StringBlock& low = *by_base[i];
      const StringBlock& high = *by_base[k];
      if (high.Base > low.Base + LastOffset) break;
      Errors.push_back(high.FileName + ": ids " + std::to_string(high.Base) + " to " +
                       std::to_string(low.Base + LastOffset) + " clash with the block of " +
                       low.FileName + " (base " + std::to_string(low.Base) +
                       "); bases must lie at least " + std::to_string(LastOffset + 1) + " apart");
    }
}

std::string CppLiteralBody(std::string_view Text) {
  std::string body;
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      body += '\\';
      body += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      body += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      body += escape;
    }
  }
  return body;
}

void WriteTableSource(std::span<const StringBlock> Blocks, std::ostream& Out) {
  std::vector<const StringBlock*> by_base;
  for (const StringBlock& block : Blocks) by_base.push_back(&block);
  std::ranges::sort(by_base, {}, &StringBlock::Base);

  Out << "// Written by tessaly_strgen from the block files of resources/strings/. Do not edit.\n"
         "#include \"resources/strings/string_table.h\"\n\n"
         "namespace {\n\n"
         "constexpr StringTableEntry kEntries[] = {\n";
  for (const StringBlock* block : by_base) {
    Out << "    // " << std::filesystem::path(block->FileName).filename().string() << ": " << CppLiteralBody(block->LanguageName) << ", base "
        << block->Base << ", resource language " << block->ResourceLanguage << "\n";
    for (const auto& [offset, text] : block->Texts)
      Out << "    {" << block->Base + offset << ", " << block->ResourceLanguage << ", \""
          << CppLiteralBody(text) << "\"},\n";
  }
  Out << "};\n\n"
         "}  // namespace\n\n"
         "std::span<const StringTableEntry> StringTable() { return kEntries; }\n";
}
