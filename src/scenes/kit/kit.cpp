#include "scenes/kit/kit.h"

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/font.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/resources.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "scenes/all_scenes.h"
#include "scenes/kit/mirrored_edges.h"
#include "shell/audio_manager.h"
#include "shell/audio_spell.h"
#include "shell/back_button.h"
#include "shell/camera_aspect.h"
#include "shell/localization.h"
#include "shell/scene_manager.h"

namespace scenes::kit {
namespace {

using engine::Vec2;
using engine::Vec3;

/// The effects of every scene, each at its index of the shared set.
constexpr auto EffectClips = [] {
  std::array<const char*, kivro::Effect::Count> clips{};
  clips[kivro::Effect::Wrong] = "effects/wrong";
  clips[kivro::Effect::Appear] = "effects/appear";
  clips[kivro::Effect::Right] = "effects/right";
  clips[kivro::Effect::Win] = "effects/win";
  clips[kivro::Effect::Pop] = "effects/pop";
  return clips;
}();
static_assert(std::ranges::none_of(EffectClips, [](const char* clip) { return clip == nullptr; }),
              "every effect of the set has its clip");
/// How much louder a menu plays than a game, in dB: its music alone measures about 4 LU below a
/// game's music, voice and effects together.
constexpr float MenuLiftDb = 4;
/// An intro has one phrase over its music: it is raised less, so that the phrase keeps its headroom.
constexpr float IntroLiftDb = 2;
const char* const PraiseClips[] = {"great",      "well-done", "super",  "good-job",  "wonderful", "yay",
                                   "you-did-it", "fantastic", "hooray", "brilliant", "excellent", "amazing"};
const char* const BalloonColours[] = {"red", "orange", "yellow", "green", "blue", "purple", "pink"};
/// The celebration's shade is found by this sprite name.
constexpr const char* ShadeName = "GM05";
/// Seconds of the cast's idle loop: one breath in and out, one blink near its end.
constexpr float IdleSeconds = 3.2f;
constexpr float BreathScale = 1.035f;
/// Backdrops lie far behind the play.
constexpr float BackdropZ = 5;
/// The width of a character's tap box, as a share of its height.
constexpr float TapWidth = 0.7f;

engine::SpritePtr Named(const std::string& path, const std::string& name) {
  auto copy = std::make_shared<engine::Sprite>(*engine::Resources::LoadSprite(path));
  copy->name = name;
  return copy;
}

/// Joins a piece's path from the character's root.
std::string PathOf(const std::map<std::string, std::string>& parents, const std::string& name) {
  std::string path = name;
  for (auto it = parents.find(name); it != parents.end() && !it->second.empty(); it = parents.find(it->second))
    path = it->second + "/" + path;
  return path;
}

engine::Curve Keys(const std::string& path, engine::Channel channel, std::vector<engine::Keyframe> keys) {
  return engine::Curve{.path = path, .channel = channel, .keys = std::move(keys)};
}

/// The menu a game leads back to; while that menu is not built, the main menu or the title.
int Reachable(SceneId menu) {
  for (const SceneId id : {menu, SceneId::MainMenu})
    if (FindScene(Number(id)) != nullptr) return Number(id);
  return Number(SceneId::Title);
}

}  // namespace

void Services(engine::World& world) {
  if (!kivro::AudioManager::instance) {
    engine::Object& sound = world.CreateObject("AudioManager");
    sound.Add<engine::AudioSource>();
    sound.Add<kivro::AudioManager>();
    world.KeepAcrossLoads(sound);
  }
  if (!kivro::GoodWorkController::GoodWork) {
    engine::Object& praise = world.CreateObject("GoodWork");
    auto& source = praise.Add<engine::AudioSource>();
    auto& good = praise.Add<kivro::GoodWorkController>();
    good.audioSource = source;
    for (const char* name : PraiseClips)
      if (auto clip = engine::Resources::LoadClip(std::string("voice/") + name)) good.audio.push_back(clip);
    world.KeepAcrossLoads(praise);
  }
  // The pronunciation player belongs to its scene (the one of the scene before may still be up
  // while this one is built): each scene's reads the stored setting afresh and counts names from
  // nothing.
  engine::Object& voice = world.CreateObject("AudioSpell");
  auto& source = voice.Add<engine::AudioSource>();
  voice.Add<kivro::AudioSpellController>().spellBase.audioSource = source;
  if (!kivro::SceneManagerExtra::instant) kivro::SceneManagerExtra::StartService();
  if (!kivro::LocalizationManager::localizationManager) {
    // The words of the stored language and their fonts: Nunito, and DejaVu for Armenian.
    engine::Object& text = world.CreateObject("Localization");
    auto& fonts = text.Add<kivro::LocalizationManager>();
    const auto nunito = engine::Font::Load("fonts/Nunito-Black");
    const auto dejavu = engine::Font::Load("fonts/DejaVuSans-Bold");
    fonts.defoultLangFont = {.langName = kivro::kEnglish, .font = nunito, .fontAsset = nunito, .bold = false};
    fonts.langFonts.push_back({.langName = "arm", .font = dejavu, .fontAsset = dejavu, .bold = false});
    text.Add<kivro::LocalizationLoader>();
    world.KeepAcrossLoads(text);
  }
}

void BackButton(engine::World& world) {
  if (kivro::BackButtonController::instance) return;
  // The button's canvas: 560 x 315 reference pixels, where the service places a 40-pixel button
  // near the top left corner. The template is an inactive child of the service, so that it lives
  // as long as the service does, not only as long as the first scene.
  engine::Object& service = world.CreateObject("BackButtonController");
  engine::Object& button = world.CreateObject("BackButton", &service.transform());
  button.SetActive(false);
  auto& canvas = button.Add<engine::Canvas>();
  canvas.referenceResolution = {560, 315};
  canvas.sortingOrder = Order::Celebration + 50;
  button.Add<kivro::BackButtonUI>();
  engine::Object& face = world.CreateObject("Button", &button.transform());
  auto& rect = face.Add<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0, 1};
  auto& image = face.Add<engine::Image>();
  image.sprite = Stage::Sprite("kit/back");
  image.preserveAspect = true;
  face.Add<engine::Button>();
  service.Add<kivro::BackButtonController>().prefab = button;  // keeps itself across loads
}

engine::Object& SceneType(Stage& stage, const std::string& word, int number) {
  engine::Object& o = stage.Empty(word + "_" + std::to_string(number));
  o.tag = "SceneType";
  return o;
}

engine::Camera& Camera(Stage& stage) {
  engine::Object& o = stage.Empty("Main Camera", {.z = -10});
  o.tag = "MainCamera";
  auto& camera = o.Add<engine::Camera>();
  camera.antialiasing = true;
  // Fitted already for the first frame, before the fitting component's first step.
  const Vec2 screen = stage.world().input.screenSize;
  if (screen.x > 0 && screen.y > 0)
    camera.orthographicSize = CameraBaseHalfHeight + CameraAspectTerm * screen.y / screen.x;
  // ByBoth gives ((1 - a) * y / a + x) / 1 = x - y + y / a: 4.8 + 5.6 / a with these values.
  auto& fit = o.Add<kivro::CameraAspect>();
  fit.cameraScale = kivro::CameraAspect::CamScale::ByBoth;
  fit.targetAspect = {CameraBaseHalfHeight + CameraAspectTerm, CameraAspectTerm};
  fit.aspets = 1;
  fit.aspetsY = 1;
  fit.hightY = 1;
  return camera;
}

engine::Object& Backdrop(Stage& stage, const std::string& name, const Place& place) {
  Place at = place;
  at.z = BackdropZ;
  at.order = Order::Backdrop;
  if (at.name.empty()) at.name = "Backdrop";
  engine::Object& backdrop = stage.Picture("backdrops/" + name, at);
  MirrorEdges(stage, backdrop);
  BackdropProps(stage, backdrop, name);
  return backdrop;
}

engine::Object& Sounds(Stage& stage, const std::string& music) {
  engine::Object& o = stage.Empty("Sounds");
  auto& sounds = o.Add<kivro::AudioController>();
  for (const char* clip : EffectClips) sounds.audioClips.push_back(engine::Resources::LoadClip(clip));
  if (!music.empty()) sounds.mainMusic = engine::Resources::LoadClip("music/" + music);
  return o;
}

namespace {

engine::Object& LiftedSounds(Stage& stage, const std::string& music, float decibels) {
  engine::Object& o = Sounds(stage, music);
  o.Add<kivro::OutputLevel>().decibels = decibels;
  return o;
}

}  // namespace

engine::Object& MenuSounds(Stage& stage, const std::string& music) { return LiftedSounds(stage, music, MenuLiftDb); }

engine::Object& IntroSounds(Stage& stage, const std::string& music) { return LiftedSounds(stage, music, IntroLiftDb); }

engine::Object& Voice(Stage& stage, const std::vector<std::string>& names) {
  engine::Object& o = stage.Empty("Voice");
  auto& data = o.Add<kivro::AudioSpellData>();
  for (const auto& name : names) data.spellData.emplace_back(name, engine::Resources::LoadClip("voice/" + name));
  return o;
}

kivro::HowToPlayControl& HintHand(Stage& stage) {
  engine::Object& hand = stage.Picture("kit/pointer", {.order = Order::Effect, .name = "Pointer"});
  auto& control = stage.Empty("HowToPlay").Add<kivro::HowToPlayControl>();
  control.pointer = hand.transform();
  control.pointerSortingOrder = Order::Effect;
  return control;
}

kivro::HowToPlayController& OlderHintHand(Stage& stage) {
  engine::Object& hand = stage.Picture("kit/pointer", {.order = Order::Effect, .name = "Pointer", .active = false});
  auto& older = stage.Empty("Howtoplay").Add<kivro::HowToPlayController>();
  older.hand = hand.transform();
  older.spriteRenderer = hand.Get<engine::SpriteRenderer>();
  engine::Object& ring = stage.Template("ClickCircle", "kit/tap-ring");
  if (auto* r = ring.Get<engine::SpriteRenderer>()) r->sortingOrder = Order::Effect - 1;
  older.clickPrefab = ring.transform();
  return older;
}

engine::Transform& RightAnswerEffect(Stage& stage) {
  engine::Object& o = stage.Template("RightAnswer");
  auto& stars = o.Add<engine::ParticleSystem>();
  stars.sprite = Stage::Sprite("kit/star");
  stars.burstCount = 14;
  stars.rateOverTime = 0;
  stars.duration = 0.6f;
  stars.startLifetime = 0.7f;
  stars.startSpeedMin = 2.5f;
  stars.startSpeedMax = 5;
  stars.startSizeMin = 0.35f;
  stars.startSizeMax = 0.7f;
  stars.endSizeFactor = 0.2f;
  stars.startColor = engine::Color::Hex(0xffd23c);
  stars.endColor = engine::Color::Hex(0xfff8e7, 0);
  stars.gravity = -4;
  stars.sortingOrder = Order::Effect;
  return o.transform();
}

engine::Transform& Celebration(Stage& stage, bool loadMenu) {
  engine::Object& holder = stage.Empty("Celebration");
  engine::Object& shade = stage.Empty("Shade", {.z = -2, .parent = &holder.transform()});
  auto& shadeRenderer = shade.Add<engine::SpriteRenderer>();
  shadeRenderer.sprite = Named("pictures/kit/GM05", ShadeName);
  shadeRenderer.color.a = 0;
  shadeRenderer.sortingOrder = Order::Celebration - 25;
  MirrorEdges(stage, shade);  // it dims the whole screen, on a tall one too

  engine::Object& bubble = stage.Template("Balloon");
  auto& item = bubble.Add<kivro::PostActionItem>();
  stage.Empty("Picture", {.parent = &bubble.transform()}).Add<engine::SpriteRenderer>();

  engine::Object& burst = stage.Template("Confetti");
  auto& confetti = burst.Add<engine::ParticleSystem>();
  confetti.sprite = Stage::Sprite("kit/confetti-yellow");
  confetti.burstCount = 18;
  confetti.rateOverTime = 0;
  confetti.startLifetime = 1.1f;
  confetti.startSpeedMin = 2;
  confetti.startSpeedMax = 5;
  confetti.startSizeMin = 0.18f;
  confetti.startSizeMax = 0.3f;
  confetti.gravity = -6;
  confetti.sortingOrder = Order::Celebration + 1;

  engine::Object& party = stage.Empty("Party", {.parent = &holder.transform(), .active = false});
  auto& post = party.Add<kivro::PartyPostAction>();
  post.PostActionItemPrefab = item;
  post.partclePrefab = burst.transform();
  post.loadMenu = loadMenu;
  post.sortingLayer = Order::Celebration;
  post.interval = 0.35f;
  const engine::SpritePtr popped = Stage::Sprite("kit/balloon-pop");
  for (const char* colour : BalloonColours)
    post.actionSprite.push_back(
        {.postSprite = popped, .startSprite = Stage::Sprite(std::string("kit/balloon-") + colour)});
  return party.transform();
}

std::vector<engine::Keyframe> BreathKeys(float seconds, float most) {
  const int steps = std::max(1, static_cast<int>(std::lround(seconds / BreathStepSeconds)));
  const float step = seconds / static_cast<float>(steps);
  // Two keys a step, at its start and its end: the next step's first key shares the time of this
  // one's last, so that the size changes at once, never to one between two steps.
  std::vector<engine::Keyframe> keys;
  for (int i = 0; i < steps; ++i) {
    const float from = static_cast<float>(i) * step, middle = from + step / 2;
    const float rise = 1 - std::abs(2 * middle / seconds - 1);  // 0 at the loop's ends, 1 halfway
    const float scale = 1 + (most - 1) * rise;
    keys.push_back({from, scale});
    keys.push_back({from + step, scale});
  }
  return keys;
}

engine::Animator& Character(Stage& stage, const CastOptions& options) {
  const std::string base = "pictures/cast/" + options.character + "/";
  const auto text = engine::Resources::LoadText(base + "rig.json");
  engine::Object& root = stage.Empty(options.character, {.at = options.at});
  auto& animator = root.Add<engine::Animator>();
  if (!text) {
    engine::log::Error("no rig for the character '{}'", options.character);
    return animator;
  }
  const auto rig = nlohmann::json::parse(*text);
  const std::string colour = options.colour.empty() ? rig.value("colour", "") : options.colour;
  const float height = rig.value("height", 3.0f);
  const float scale = options.height > 0 ? options.height / height : 1;
  root.transform().localScale = {options.flipX ? -scale : scale, scale, 1};
  if (options.tappable) {
    // The root draws nothing, so a point query puts its box behind every picture: it never
    // comes before an item that is picked up in front of the character.
    auto& box = root.Add<engine::BoxCollider2D>();
    box.size = {height * TapWidth, height};
    box.offset = {0, height / 2};
    Tappable(root);
  }

  std::map<std::string, engine::Transform*> pieces;
  std::map<std::string, std::string> parents;
  std::map<std::string, Vec2> joints;
  for (const auto& piece : rig.at("pieces")) {
    const std::string name = piece.at("name");
    const std::string parent = piece.at("parent").is_null() ? "" : piece.at("parent").get<std::string>();
    const Vec2 joint{piece.at("joint")[0].get<float>(), piece.at("joint")[1].get<float>()};
    std::string picture = piece.at("picture");
    if (piece.value("coloured", false) && !colour.empty()) picture += "-" + colour;
    engine::Transform* under = parent.empty() ? &root.transform() : pieces.at(parent);
    engine::Object& o = stage.Empty(name, {.parent = under});
    o.transform().localPosition = {joint, 0};
    auto& r = o.Add<engine::SpriteRenderer>();
    r.sprite = engine::Resources::LoadSprite(picture);
    r.sortingOrder = options.order + piece.value("order", 0);
    pieces[name] = &o.transform();
    parents[name] = parent;
    joints[name] = joint;
  }
  // One of each swap group shows at a time: the first.
  if (rig.contains("swaps"))
    for (const auto& [group, names] : rig.at("swaps").items())
      for (size_t i = 1; i < names.size(); ++i)
        if (auto it = pieces.find(names[i].get<std::string>()); it != pieces.end())
          it->second->object().SetActive(false);

  const auto path = [&](const std::string& name) { return PathOf(parents, name); };
  const auto has = [&](const std::string& name) { return pieces.count(name) > 0; };
  const float bodyY = has("body") ? joints["body"].y : 0;
  using engine::Channel;

  auto idle = std::make_shared<engine::Clip>();
  idle->name = "idle";
  idle->length = IdleSeconds;
  if (has("body")) idle->curves.push_back(Keys(path("body"), Channel::ScaleY, BreathKeys(IdleSeconds, BreathScale)));
  if (has("eyes-open") && has("eyes-shut")) {
    idle->curves.push_back(Keys(path("eyes-open"), Channel::Active, {{0, 1}, {2.8f, 0}, {2.95f, 1}}));
    idle->curves.push_back(Keys(path("eyes-shut"), Channel::Active, {{0, 0}, {2.8f, 1}, {2.95f, 0}}));
  }

  const auto pose = [&](const std::string& name, float seconds, const std::string& poseName, bool hop) {
    auto clip = std::make_shared<engine::Clip>();
    clip->name = name;
    clip->length = seconds;
    clip->loop = false;
    if (rig.contains("poses") && rig.at("poses").contains(poseName)) {
      for (const auto& [piece, turn] : rig.at("poses").at(poseName).items()) {
        if (!has(piece)) continue;
        const float t = turn.get<float>();
        clip->curves.push_back(Keys(path(piece), Channel::RotationZ,
                                    {{0, 0},
                                     {seconds * 0.2f, t},
                                     {seconds * 0.4f, t * 0.7f},
                                     {seconds * 0.6f, t},
                                     {seconds * 0.8f, t * 0.7f},
                                     {seconds, 0}}));
      }
    }
    if (hop && has("body"))
      clip->curves.push_back(Keys(path("body"), Channel::PositionY,
                                  {{0, bodyY},
                                   {seconds * 0.25f, bodyY + 0.35f},
                                   {seconds * 0.5f, bodyY},
                                   {seconds * 0.75f, bodyY + 0.25f},
                                   {seconds, bodyY}}));
    return clip;
  };
  auto cheer = pose("cheer", 1.4f, "cheer", true);
  auto wave = pose("wave", 1.6f, "wave", false);
  auto sad = std::make_shared<engine::Clip>();
  sad->name = "sad";
  sad->length = 1.2f;
  sad->loop = false;
  if (has("mouth-happy") && has("mouth-sad")) {
    sad->curves.push_back(Keys(path("mouth-happy"), Channel::Active, {{0, 0}, {1.15f, 1}}));
    sad->curves.push_back(Keys(path("mouth-sad"), Channel::Active, {{0, 1}, {1.15f, 0}}));
  }
  if (has("head"))
    sad->curves.push_back(Keys(path("head"), Channel::RotationZ, {{0, 0}, {0.3f, 8}, {0.9f, 8}, {1.2f, 0}}));

  const auto back = std::vector<engine::Transition>{{.to = "idle", .atEnd = true}};
  animator.states = {{.name = "wave", .clip = wave, .transitions = back},
                     {.name = "idle", .clip = idle},
                     {.name = "cheer", .clip = cheer, .transitions = back},
                     {.name = "sad", .clip = sad, .transitions = back}};
  animator.anyState = {
      {.to = "cheer", .trigger = "heppy"}, {.to = "sad", .trigger = "sad"}, {.to = "wave", .trigger = "wave"}};
  return animator;
}

Game GameBasics(Stage& stage, const GameOptions& options) {
  Services(stage.world());
  BackButton(stage.world());
  Game game;
  SceneType(stage, "Game", Reachable(options.menu));
  game.camera = &Camera(stage);
  engine::Object& backdrop =
      stage.Picture("backdrops/" + options.backdrop, {.z = BackdropZ, .order = Order::Backdrop, .name = "Backdrop"});
  MirrorEdges(stage, backdrop);
  if (options.props) BackdropProps(stage, backdrop, options.backdrop, options.leaveOut);
  Sounds(stage, options.music);
  game.voice = Voice(stage, options.words).Get<kivro::AudioSpellData>();
  game.hand = &HintHand(stage);
  game.effect = &RightAnswerEffect(stage);
  game.celebration = &Celebration(stage);
  game.reaction = &TapReactions(stage);
  return game;
}

}  // namespace scenes::kit
