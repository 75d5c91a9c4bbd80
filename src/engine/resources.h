// Resources by path: pictures, text, sounds and fonts from the baked content folder.
//
// Paths are relative to the content root and have no extension ("pictures/meadow/flower").
// A picture is a `.webp` (or `.png`) with a `.json` sidecar giving its size in units, pivot and
// pixels per unit. Pictures decode on a worker thread and go to the device a little each frame;
// what a scene asks for while it is built is what its preload waits for, and a picture that is
// drawn before it has arrived is finished at once. Anything no scene uses is freed at a scene switch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/world.h"

namespace engine {

struct AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Straight RGBA8 pixels, top row first as picture files store them, or bottom row first as the
/// device wants them when the decoder could write them so at no cost.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool bottomFirst = false;
  bool premultiplied = false;  // colours already multiplied by alpha (a decoder that scales does so)
};

/// The picture decoding port. Decode is called from the loading thread as well as the main thread.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  /// False, with a reason in `error`, when the file is missing or damaged.
  virtual bool Decode(const std::filesystem::path& file, DecodedImage& out, std::string& error) = 0;
  /// The picture scaled down to `width` x `height` pixels, for a picture drawn smaller than its file.
  /// A decoder that cannot scale gives the file's own size.
  virtual bool DecodeAt(const std::filesystem::path& file, int width, int height, DecodedImage& out,
                        std::string& error) {
    (void)width;
    (void)height;
    return Decode(file, out, error);
  }
};

/// The sound decoding port: a whole clip from a file, or nullptr with a reason in `error`.
using ClipDecoder = std::function<AudioClipPtr(const std::filesystem::path& file, std::string& error)>;

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  /// Defaults to $KIVRO_CONTENT, else the build's content folder.
  static const std::filesystem::path& Root();
  static void SetDecoder(std::shared_ptr<ImageDecoder> decoder);
  static void SetClipDecoder(ClipDecoder decoder);

  /// A picture with its pivot and size in units; a missing or damaged one logs an error and
  /// yields a small placeholder, never nullptr. Pixels may arrive later (see Pump).
  /// `drawnPixelsPerUnit` is how many screen pixels a unit of the picture covers where it is
  /// drawn; without it, a unit at scale 1 under the camera of the scene being built (or shown), and
  /// the file's full size when there is no camera. A picture stored finer is decoded smaller, with
  /// room to grow a quarter before it turns soft; one that covers the screen (a backdrop) has no
  /// room and no mipmaps. Asked again larger, or seen drawn larger (see DrawnAt), it is decoded
  /// again larger; its smaller pixels show until then.
  static SpritePtr LoadSprite(const std::string& path, float drawnPixelsPerUnit = 0);
  /// The render system saw `texture` drawn at `pixelsPerTexel` screen pixels a texel, beyond one
  /// of its `redecode` limits: a loaded picture is decoded again, larger or with mipmaps.
  static void DrawnAt(Texture& texture, float pixelsPerTexel);
  static bool Exists(const std::string& path);
  /// A text resource (edition tables, language tables); nullopt when missing. The path may
  /// name the file exactly or leave out `.txt` or `.json`.
  static std::optional<std::string> LoadText(const std::string& path);
  /// A sound (`.ogg` or `.wav`); nullptr (and a logged error) when missing or damaged. Inside a
  /// clip batch, a sound that is not cached yet is decoded when the batch ends, beside the batch's
  /// other sounds: the clip is returned at once and has its samples once the batch is finished (at
  /// its end, or by FinishClips for one ended in the background); one that turns out damaged logs
  /// its error then and stays empty, playing nothing.
  static AudioClipPtr LoadClip(const std::string& path);
  /// Sounds loaded from here to the matching EndClipBatch decode side by side when it is called,
  /// rather than one after the other as they are loaded (a scene that is built loads a dozen
  /// names). Batches nest: the outermost end decodes. `inBackground` returns at once and leaves
  /// them decoding while frames go on (a scene built ahead of its showing): the load tracker counts
  /// the scene loaded only once they are done, and loading one of them waits for them.
  static void BeginClipBatch();
  static void EndClipBatch(bool inBackground = false);
  /// Waits for the sounds of a batch still decoding in the background and gives them their
  /// samples; a scene is woken only after this.
  static void FinishClips();
  /// Absolute path of a content file, such as a font or video.
  static std::filesystem::path PathOf(const std::string& relative);

  /// Gives decoded pictures their pixels and passes them to `upload` until about `byteBudget`
  /// bytes went up this call. The render system calls it once a frame.
  static void Pump(const std::function<void(Texture&)>& upload, size_t byteBudget);
  /// Whether `texture` is a loaded picture that is not on the device yet: it is still decoding, or
  /// waiting for Pump to send it. Drawing it now would finish it at once. False for other textures.
  static bool OnItsWay(const Texture& texture);
  /// Waits for (or does) the decoding of a loaded picture's texture; no-op for other textures.
  static void FinishNow(Texture& texture);
  /// Gives a loaded picture's texture its pixels now where that needs no wait: its finished decode,
  /// or a decode done here when no loading thread has begun one. True when it has its pixels (or is
  /// no loaded picture); false while a loading thread is still decoding it.
  static bool TryFinish(Texture& texture);
  /// Decodes a loaded picture's texture again (its pixels went to a device that is gone).
  static void Reload(Texture& texture);
  /// Drops every cached resource that nothing else holds.
  static void FreeUnused();
  /// Drops the whole cache, waits for the loading thread and decodes pictures again; for tests and
  /// shutdown.
  static void Reset();
  /// Off: pictures with a sidecar are sized but never decoded (a run that draws nothing), so that
  /// loading takes no time and no thread decides when a preload is done.
  static void SetDecodePictures(bool decode);
  /// Pictures and sounds held in the cache.
  static size_t cachedCount();
  /// How much of what a scene asked for while it was built has arrived; give it to the world.
  static LoadTracker& Tracker();
};

}  // namespace engine
