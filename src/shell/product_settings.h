// The product's own settings: its identifier, the statistics key and endpoint, its web
// addresses and the contact-mail account. They come from one JSON file and the environment
// (which wins), never from the code, so that no key or password lives in the repository.
// The file format and the variable names are described in docs/product-settings.md.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace kivro {

struct ProductSettings {
  /// Application identifier of the main edition; mapping passes numbers through in it.
  static constexpr const char* MainEditionIdentifier = "org.kivro.rezirarur";

  std::string identifier = MainEditionIdentifier;  // the running edition's identifier
  std::string AnalyticsApiKey;                     // 32 lowercase hexadecimal digits, or empty
  std::string statisticsEndpoint;  // https address that receives statistics; empty: none leave the device
  std::string statisticsFile;      // the local JSON-lines file; empty: statistics.jsonl in the data folder
  std::string DefaultRatingUrl;    // store rating page when an edition names none
  std::string supportMail;         // the parents' support address
  struct Mail {
    std::string host;
    int port = 587;
    std::string user;
    std::string password;
    std::string from;
    std::string to;
    std::string caFile;  // certificates to trust instead of the system's (a private server); empty: the system's
  } mail;
  /// The addresses behind the parents' web links; empty ones open nothing.
  std::string websiteUrl;
  std::string privacyUrl;
  std::string promotionAndroidUrl;
  std::string promotionIosUrl;
  /// The Android store's address and the iPhone store page of the app.
  std::string androidStoreUrl;
  std::string iosStoreUrl;

  /// A settings file that cannot be used; the message names the file and the fault in one line.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  /// Reads `file` (when given) and then the environment, and puts Describe() in the debug log.
  /// Throws Error when the file is missing, not a plain file or damaged, or a value is wrong.
  static ProductSettings Load(const std::optional<std::filesystem::path>& file);
  /// The file to read: `asked` when given, else $KIVRO_CONFIG when set, else none.
  static std::optional<std::filesystem::path> ChosenFile(const std::filesystem::path& asked);
  /// The settings of this run: loaded once from ChosenFile and the environment unless Use() was
  /// called first.
  static ProductSettings& Current();
  static void Use(ProductSettings settings);

  /// Whether the analytics key has its required form.
  bool HasAnalyticsKey() const;
  /// One line for the debug log, with the key and the password masked.
  std::string Describe() const;
};

}  // namespace kivro
