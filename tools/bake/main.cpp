// kivro-bake: turns one content source into baked content. The content build runs it once a
// source, so that Ninja bakes in parallel and only what changed.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "error.h"
#include "jigsaw.h"
#include "listen.h"
#include "notices.h"
#include "picture.h"
#include "prune.h"
#include "sheet.h"
#include "sound.h"
#include "video.h"

namespace {

namespace fs = std::filesystem;

std::string Escape(const fs::path& p) {
  std::string out;
  for (char c : p.string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Ninja's dependency file: the stamp depends on every file read while baking.
void WriteDepfile(const fs::path& depfile, const fs::path& stamp, const bake::Context& context) {
  // The stamp is written as an absolute path whatever form the option had, while inputs go out as
  // the context holds them. A backslash before each line break keeps the list one rule.
  std::ofstream out(depfile);
  out << Escape(fs::absolute(stamp)) << ':';
  for (const auto& input : context.inputs) out << " \\\n  " << Escape(input);
  out << '\n';
}

}  // namespace

// Parses the command line, runs the one chosen subcommand, then records the result for Ninja. Exit
// status 0 means done, 1 a failed bake and 2 a missed voice target; errors in the arguments end
// with CLI11's own status.
int main(int argc, char** argv) {
  CLI::App app{"Bakes Kivro's content sources (pictures, jigsaws, voice, music, effects, video)."};
  // Exactly one subcommand. Without this, a call naming none would bake nothing and still write
  // its stamp.
  app.require_subcommand(1);
  bake::Context context;
  // Shared by every subcommand that takes a source, which works because only one of them is parsed
  // in a run.
  std::string source;
  fs::path stamp;
  fs::path depfile;
  std::string cache;
  // Set before the options are added, because capture_default_str copies the current value into
  // the help text.
  context.content = "content";
  context.out = "build/content";
  // These options belong to the app and not to a subcommand, so they go before the subcommand's
  // name on the command line.
  app.add_option("--content", context.content, "Source folder")->capture_default_str();
  app.add_option("--out", context.out, "Baked folder")->capture_default_str();
  app.add_option("--noto", context.noto, "The Noto picture set (icons.json)");
  app.add_option("--stamp", stamp, "File to touch when the bake succeeded");
  app.add_option("--depfile", depfile, "Dependency file to write (Ninja format)");
  app.add_option("--cache", cache, "Folder for intermediate files");

  auto* picture = app.add_subcommand("picture", "An SVG with its variants and extras");
  picture->add_option("source", source, "Path below the source folder, such as pictures/animals/cat.svg")->required();

  auto* jigsaw = app.add_subcommand("jigsaw", "Interlocking pieces from a jigsaw description");
  jigsaw->add_option("source", source, "Path below the source folder, such as jigsaw/farm.json")->required();
  auto* words = app.add_subcommand("words", "A word list, spoken");
  words->add_option("source", source, "Path below the source folder, such as words/animals.txt")->required();
  auto* music = app.add_subcommand("music", "An ABC tune, looping");
  music->add_option("source", source, "Path below the source folder, such as music/menu.abc")->required();
  auto* effect = app.add_subcommand("effect", "An ABC effect, or a list of sox synth lines");
  effect->add_option("source", source, "effects/<name>.abc or effects/synth.txt")->required();
  auto* video = app.add_subcommand("video", "A scripted animation of SVG layers");
  video->add_option("source", source, "Path below the source folder, such as video/intro.json")->required();
  auto* notices = app.add_subcommand("notices", "NOTICES.txt with the licences of what the content ships");
  // One flat list that alternates title and file, handed on as given.
  std::vector<std::string> licences;
  notices->add_option("licences", licences, "Pairs of a title and a licence file")->required();
  auto* phonemes = app.add_subcommand("phonemes", "Prints what the voice makes of each word of a list");
  phonemes->add_option("source", source, "Path below the source folder, such as words/animals.txt")->required();
  auto* listen = app.add_subcommand("listen",
                                    "Measures the baked voice (pitch, brightness, peaks, edges, recognition) against "
                                    "its targets; exit status 2 when one is missed");
  fs::path voice_dir;
  bool recognise = false;
  listen->add_option("voice", voice_dir, "Folder of baked voice clips, such as build/content/voice")->required();
  listen->add_flag("--recognise", recognise, "Also ask pocketsphinx to recognise every clip");
  auto* prune = app.add_subcommand("prune", "Removes baked files that no source makes any more");
  fs::path keep_list;
  prune->add_option("list", keep_list, "The build's list of stamps and copied files")->required();
  auto* sheet = app.add_subcommand("sheet", "A contact sheet (PNG) of baked WebP pictures");
  fs::path sheet_png;
  std::vector<fs::path> sheet_pictures;
  sheet->add_option("png", sheet_png, "The sheet to write")->required();
  sheet->add_option("pictures", sheet_pictures, "Baked .webp files")->required();

  auto* icon = app.add_subcommand("icon", "A square PNG of an SVG, such as the desktop icon");
  fs::path icon_png;
  int icon_pixels = 256;
  icon->add_option("source", source, "Path below the source folder, such as icon/kivro.svg")->required();
  icon->add_option("png", icon_png, "The PNG to write")->required();
  // A size outside the range is refused while parsing, before anything is drawn or written.
  icon->add_option("--pixels", icon_pixels, "Width and height")->check(CLI::Range(16, 1024));

  // Returns from main on a parse error, and also after printing the help.
  CLI11_PARSE(app, argc, argv);
  // Worked out after parsing because it follows --content: "content" gives node_modules in the
  // working folder, "a/content" gives a/node_modules.
  if (context.noto.empty()) context.noto = context.content.parent_path() / "node_modules/@iconify-json/noto/icons.json";

  // Placed beside the baked folder and not in it: build/content gives build/bake-cache.
  const fs::path cache_dir = cache.empty() ? context.out.parent_path() / "bake-cache" : fs::path(cache);

  try {
    // A subcommand converts to true when it was named on the command line, so one of these
    // branches runs.
    if (*picture) bake::BakePicture(context, source);
    if (*jigsaw) bake::BakeJigsaw(context, source);
    if (*words) bake::BakeWords(context, source, cache_dir);
    if (*music) bake::BakeMusic(context, source, cache_dir);
    if (*effect) bake::BakeEffects(context, source, cache_dir);
    if (*video) bake::BakeVideo(context, source, cache_dir);
    if (*notices) bake::WriteNotices(context, licences);
    if (*phonemes) std::cout << bake::GuessPhonemes(context.content / source);
    if (*listen) {
      const auto clips = bake::Listen(context.content, voice_dir, recognise, cache_dir);
      std::cout << bake::ListenReport(clips);
      const auto targets = bake::Targets(clips);
      // The report is already printed, so the figures behind a miss can be read. Returning here
      // skips the dependency file and the stamp, so a missed target never counts as a finished
      // step.
      if (!std::all_of(targets.begin(), targets.end(), [](const bake::Target& t) { return t.met; })) return 2;
    }
    if (*prune) bake::Prune(context.out, keep_list);
    if (*sheet) bake::WriteSheet(sheet_png, sheet_pictures);
    if (*icon) {
      // The picture text is looked up by path without extension, so "icon/kivro.svg" becomes
      // "icon/kivro". Passing the same number as width and height makes the PNG square.
      const std::string stem = fs::path(source).replace_extension().string();
      bake::WritePng(icon_png, bake::Rasterize(bake::PictureText(context, stem), icon_pixels, icon_pixels,
                                               context.content / source));
    }
    if (!depfile.empty()) WriteDepfile(depfile, stamp, context);
    // The stamp comes last: an exception from the bake jumps past it, leaving an earlier stamp
    // with its old time, so Ninja still sees the step as out of date.
    if (!stamp.empty()) {
      // An output stream doesn't create folders. The path is made absolute first because a bare
      // file name has an empty parent.
      fs::create_directories(fs::absolute(stamp).parent_path());
      std::ofstream touch(stamp);
      // The stamp also lists what was baked, one path a line; a run without outputs leaves it
      // empty.
      for (const auto& output : context.outputs) touch << output.string() << '\n';
    }
  } catch (const bake::BakeError& e) {
    std::cerr << "kivro-bake: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    // Other exceptions, such as those of the standard library, needn't say which source was being
    // baked, so its path is put in front. For a subcommand without a source this shows just the
    // content folder.
    std::cerr << "kivro-bake: " << (context.content / source).string() << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
