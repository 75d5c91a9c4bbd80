#include "app/runtime.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/font.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/mail.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/http_poster.h"
#include "platform/smtp_mail.h"
#include "platform/text_input.h"
#include "platform/ttf_font.h"
#include "scenes/all_scenes.h"
#include "shell/product_settings.h"
#include "shell/scene_manager.h"

namespace app {
namespace fs = std::filesystem;

namespace {

/// Without a display pictures still arrive (decoded), so that preloads finish.
class ArrivalSystem final : public engine::WorldSystem {
 public:
  void Draw(engine::World&) override { engine::Resources::Pump(nullptr, 0); }
};

/// Resident memory of the process in bytes (Linux /proc); 0 where it cannot be read.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

/// The dot-separated parts of an application identifier.
std::vector<std::string> IdentifierParts(const std::string& identifier) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t dot = identifier.find('.', start);
    parts.push_back(identifier.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

/// The identifier of the run: the configured one, whose third part names the edition; an edition
/// asked on the command line takes that part's place.
std::string RunIdentifier(const std::string& configured, std::string& edition) {
  std::vector<std::string> parts = IdentifierParts(configured);
  if (edition.empty()) {
    if (parts.size() < 3 || parts[2].empty())
      throw StartError("the identifier '" + configured + "' names no edition: its third dot-separated part");
    edition = parts[2];
    return configured;
  }
  if (parts.size() < 3) parts = IdentifierParts(kivro::ProductSettings::MainEditionIdentifier);
  parts[2] = edition;
  std::string identifier = parts[0];
  for (size_t k = 1; k < parts.size(); ++k) identifier += "." + parts[k];
  return identifier;
}

fs::path FindContent(const fs::path& asked) {
  if (!asked.empty()) return asked;
  if (const char* env = std::getenv("KIVRO_CONTENT"); env != nullptr && *env != 0) return env;
  // Installed: <prefix>/bin/kivro and <prefix>/share/kivro/content.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate : {exe.parent_path().parent_path() / "share/kivro/content",
                                      exe.parent_path().parent_path().parent_path() / "content"})
      if (fs::is_directory(candidate, ec)) return candidate;
  }
  return KIVRO_DEFAULT_CONTENT_DIR;
}

}  // namespace

const std::vector<std::string>& EditionNames() {
  static const std::vector<std::string> names{"rezirarur", "Wendor",  "shapes",     "colors",       "bigsmall",
                                              "numbers",   "puzzles", "flashcards", "animalhouses", "classic"};
  return names;
}

Runtime::Runtime(const Options& options) : options_(options) {
  // Decoded pictures are large and short-lived (freed once on the device). A fixed threshold keeps
  // them in their own mappings, given back at once, instead of letting the allocator's sliding
  // threshold pile them into arenas that never shrink (about 90 MB more at a scene's peak).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  engine::log::Init(options.verbose);
  // The product settings first: the identifier in them names the edition when none is asked.
  kivro::ProductSettings settings;
  try {
    settings = kivro::ProductSettings::Load(kivro::ProductSettings::ChosenFile(options.config));
  } catch (const kivro::ProductSettings::Error& e) {
    throw StartError(e.what());
  }
  const std::string identifier = RunIdentifier(settings.identifier, options_.edition);
  if (std::find(EditionNames().begin(), EditionNames().end(), options_.edition) == EditionNames().end())
    throw StartError("unknown edition '" + options_.edition + "'");

  const fs::path content = FindContent(options.contentDir);
  std::error_code ec;
  if (!fs::is_directory(content / "pictures", ec))
    throw StartError("no content in " + content.string() + " (build it with ./run or cmake --build --preset release)");
  engine::Resources::SetRoot(content);
  engine::Resources::SetDecoder(std::make_shared<platform::SdlImageDecoder>());
  platform::InstallMediaDecoders();  // sounds (Vorbis) and the intro video (Theora)

  settings.identifier = identifier;
  kivro::ProductSettings::Use(std::move(settings));
  engine::Application::identifier = identifier;
  engine::Application::fullScreen = false;  // until the title asks for it
  engine::Application::productName = "Kivro";
  engine::Application::platform = options.touch ? engine::Platform::Android : engine::Platform::Desktop;
  if (!options.dataDir.empty()) engine::Application::persistentDataPath = options.dataDir.string();
  platform::InstallDeviceServices();
  // Statistics go to an endpoint only when the product settings name one; the poster waits idle otherwise.
  if (!kivro::ProductSettings::Current().statisticsEndpoint.empty())
    engine::HttpPoster::Install(std::make_unique<platform::CurlHttpPoster>());
  platform::InstallFonts();
  engine::MailSender::Install(std::make_unique<platform::CurlMailSender>());
  try {
    engine::Prefs::Open(fs::path(engine::Application::persistentDataPath) / "settings.json");
  } catch (const engine::PrefsInUse& e) {
    throw StartError(e.what());
  }

  world_ = std::make_unique<engine::World>();
  world_->random.Seed(options.seed);
  world_->SetLoadTracker(&engine::Resources::Tracker());
  // The scene that went is freed: its pages go back before the new scene's pictures arrive. No
  // scene's pictures are kept for a scene that may come back: a menu and the game started from it
  // would hold the memory of both, and a menu decodes again well within the time Back may take.
  world_->OnActiveSceneChanged([this](engine::Scene*, engine::Scene&) { GiveBackFreeMemory(); });
  if (options.drawing) {
    if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      throw StartError("no display: DISPLAY and WAYLAND_DISPLAY are both unset");
    // Without a Wayland session, go straight to X11 rather than let a Wayland probe complain.
    if (!options.headless && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 0);
    platform::DisplayOptions d;
    d.width = options.width;
    d.height = options.height;
    d.headless = options.headless;
    try {
      display_ = std::make_unique<platform::Display>(d);
    } catch (const platform::DisplayError& e) {
      throw StartError(e.what());
    }
    world_->AddSystem<engine::RenderSystem>(display_->device());
    world_->input.screenSize = display_->size();
    platform::ConnectTextInput(*display_);
  } else {
    world_->input.screenSize = {static_cast<float>(options.width), static_cast<float>(options.height)};
    world_->AddSystem<ArrivalSystem>();
  }
  // Set for every run: the cache outlives a runtime, and a run that draws after one that did not
  // must decode its pictures, or a held launch waits for them for ever.
  engine::Resources::SetDecodePictures(options.drawing);
  platform::InstallSound(options.silent || options.headless || !options.drawing);
  world_->AddSystem<engine::AudioSystem>();
  world_->AddSystem<engine::PrefsSystem>();

  // The edition's table decides each scene's build index.
  kivro::BuildGroup table;
  try {
    table = kivro::BuildGroup::Load(options_.edition);
  } catch (const std::exception& e) {
    throw StartError(e.what());
  }
  for (const auto& row : table.paths) {
    if (!row.Enabled) continue;
    const int index = std::stoi(row.index);
    const int number = std::stoi(row.oldIndex);
    if (index < 0 || world_->HasScene(index)) continue;  // several old indices may share a scene: the first row wins
    // The splash row names its scene by path: the title, a category's intro or the plain splash.
    const scenes::SceneEntry* entry =
        number == 0 ? scenes::FindSceneNamed(fs::path(row.path).filename().string()) : scenes::FindScene(number);
    if (entry != nullptr) world_->RegisterScene(index, entry->name, entry->build);
  }
  if (options.scene && !scenes::FindScene(*options.scene))
    throw StartError("no scene " + std::to_string(*options.scene));
  if (options.scene && table.GetSceneNumber(*options.scene) < 0)
    throw StartError("scene " + std::to_string(*options.scene) + " is not in edition " + options_.edition);
}

Runtime::~Runtime() {
  engine::HttpPoster::Install(nullptr);
  // A contact mail still under way is given up, not waited for: the window is gone and a silent
  // server could hold the exit for its whole time-out.
  if (auto sender = engine::MailSender::Current()) sender->Abandon();
  engine::MailSender::Install(nullptr);
  engine::Prefs::Save();
  world_.reset();
  engine::Resources::Reset();
  engine::Font::ClearCache();  // the glyph atlases live on this display's device
}

void Runtime::Start() {
  if (options_.scene) {
    kivro::SceneManagerExtra::StartService();
    kivro::SceneManagerExtra::LoadScene(*options_.scene);
  } else {
    world_->LoadScene(0);
  }
}

void Runtime::GiveBackFreeMemory() {
  malloc_trim(0);
  residentAfterTrim_ = ResidentBytes();
}

bool Runtime::Frame(double seconds) {
  if (display_ && !display_->Pump(world_->input)) return false;
  world_->Frame(seconds);
  if (++framesSinceMemoryLook_ >= kFramesBetweenMemoryLooks) {
    framesSinceMemoryLook_ = 0;
    if (ResidentBytes() > residentAfterTrim_ + kResidentGrowthBeforeTrim) GiveBackFreeMemory();
  }
  if (display_ && !options_.keepWindow) display_->SetFullScreen(engine::Application::fullScreen);
  return true;
}

int Runtime::Run(double seconds, const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto end = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  bool quit = false;
  engine::Application::quit = [&quit] { quit = true; };
  while (!quit && (seconds <= 0 || Clock::now() < end)) {
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!Frame(dt) || (stop && stop())) break;
    const int fps = std::max(1, engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 30);
    const auto next = now + std::chrono::duration<double>(1.0 / fps);
    std::this_thread::sleep_until(next);
  }
  engine::Application::quit = [] {};  // the one above refers to this call's flag
  return 0;
}

}  // namespace app
