/*
 * Gathers titles and licence files into one NOTICES.txt, building the whole text in memory so that
 * an unreadable licence fails before the output file is opened.
 */
#include "notices.h"

#include <fstream>
#include <sstream>

#include "error.h"

namespace bake {

void WriteNotices(Context& context, const std::vector<std::string>& pairs) {
  const std::filesystem::path out_path = context.out / "NOTICES.txt";
  if (pairs.size() % 2 != 0) Fail(out_path, "titles and licence files come in pairs");
  std::ostringstream text;
  text << "Kivro's pictures, fonts, voice and music are drawn from these works, under their licences.\n";
  for (size_t i = 0; i < pairs.size(); i += 2) {
    std::ifstream licence(pairs[i + 1]);
    if (!licence) Fail(pairs[i + 1], "cannot read the licence");
    context.inputs.insert(std::filesystem::absolute(pairs[i + 1]));
    // The underline is as long as the title in bytes, so a title with accented UTF-8 letters gets
    // a longer rule.
    text << "\n\n" << pairs[i] << '\n' << std::string(pairs[i].size(), '=') << "\n\n" << licence.rdbuf() << '\n';
  }
  std::filesystem::create_directories(context.out);
  std::ofstream out(out_path);
  out << text.str();
  if (!out) Fail(out_path, "cannot write");
  context.outputs.push_back(out_path);
}

}  // namespace bake
