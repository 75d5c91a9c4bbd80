/*
 * Builds the settings in layers: the member defaults first, then the JSON file, then the
 * environment, so the later source wins. Load works on a fresh object and throws before returning
 * it, so a failed load never replaces the settings in use. Current and Use share one process-wide
 * slot: Current fills it on first need, and Use overwrites it at any time.
 */
#include "shell/product_settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"

namespace kivro {

namespace {

// An empty optional means nothing has been loaded or installed yet. Being local to the function,
// it is constructed on the first call, whatever the order of static initialisation.
std::optional<ProductSettings>& Installed() {
  static std::optional<ProductSettings> settings;
  return settings;
}

// Only an unset variable leaves the value alone. One that is set but empty still overwrites, so an
// empty KIVRO_MAIL_HOST clears a host given by the file.
void FromEnvironment(const char* name, std::string& into) {
  if (const char* value = std::getenv(name); value != nullptr) into = value;
}

// An absent key keeps what `into` already holds, which is how the defaults survive. A key with any
// other type, null included, throws, and Load adds the file name to the message.
void FromJson(const nlohmann::json& j, const char* key, std::string& into) {
  if (auto it = j.find(key); it != j.end()) {
    if (!it->is_string()) throw std::runtime_error(std::string("'") + key + "' must be a string");
    into = it->get<std::string>();
  }
}

constexpr int kHighestPort = 65535;
/// A settings file larger than this is not one.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{1} << 20;

int PortOf(const std::string& text, const char* name) {
  int port = 0;
  // from_chars stops at the first character that does not fit, so the end check is needed: "587x"
  // yields 587 but leaves "x" and is refused. Empty text, a leading space and a number too big for
  // int are refused too; "70000" parses and fails the range test.
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (fault != std::errc() || end != text.data() + text.size() || port < 1 || port > kHighestPort)
    throw ProductSettings::Error(std::string(name) + " must be a port number from 1 to 65535, not '" + text + "'");
  return port;
}

/// The text of `file`, which must be a plain file of a sensible size.
std::string ReadSettingsFile(const std::filesystem::path& file) {
  // The error_code overloads keep the library from throwing its own exception. The not_found test
  // precedes the `ec` test because a missing path may set `ec` as well, and would then get the
  // system's wording.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  const std::string name = "product settings " + file.string();
  if (status.type() == std::filesystem::file_type::not_found) throw ProductSettings::Error(name + ": no such file");
  if (ec) throw ProductSettings::Error(name + ": " + ec.message());
  if (status.type() == std::filesystem::file_type::directory)
    throw ProductSettings::Error(name + ": is a folder, not a file");
  // Reading a pipe or a device could block or never end, so only regular files get past here.
  if (status.type() != std::filesystem::file_type::regular)
    throw ProductSettings::Error(name + ": is not a plain file");
  // When the size cannot be read, file_size returns the largest uintmax_t, so that file is refused
  // here as well. A file of exactly 1048576 bytes still passes.
  if (std::filesystem::file_size(file, ec) > kLargestFile)
    throw ProductSettings::Error(name + ": too large for a settings file");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without the end-of-file bit, which this test catches.
  if (!in && !in.eof()) throw ProductSettings::Error(name + ": cannot be read");
  return text;
}

/// nlohmann's messages start with a bracketed code that says nothing to a reader.
std::string Plain(const std::string& message) {
  // "[x.101] bad value" becomes "bad value". Messages thrown by this code have no bracket and come
  // back whole.
  const size_t end = message.starts_with('[') ? message.find("] ") : std::string::npos;
  return end == std::string::npos ? message : message.substr(end + 2);
}

}  // namespace

ProductSettings ProductSettings::Load(const std::optional<std::filesystem::path>& file) {
  ProductSettings s;
  if (file) {
    // Stays outside the try block because its errors already carry the file name.
    const std::string text = ReadSettingsFile(*file);
    try {
      const auto j = nlohmann::json::parse(text);
      if (!j.is_object()) throw std::runtime_error("the file must hold one JSON object");
      FromJson(j, "identifier", s.identifier);
      FromJson(j, "analyticsKey", s.AnalyticsApiKey);
      FromJson(j, "statisticsEndpoint", s.statisticsEndpoint);
      FromJson(j, "statisticsFile", s.statisticsFile);
      FromJson(j, "ratingUrl", s.DefaultRatingUrl);
      FromJson(j, "supportMail", s.supportMail);
      FromJson(j, "websiteUrl", s.websiteUrl);
      FromJson(j, "privacyUrl", s.privacyUrl);
      FromJson(j, "promotionAndroidUrl", s.promotionAndroidUrl);
      FromJson(j, "promotionIosUrl", s.promotionIosUrl);
      FromJson(j, "androidStoreUrl", s.androidStoreUrl);
      FromJson(j, "iosStoreUrl", s.iosStoreUrl);
      if (auto m = j.find("mail"); m != j.end()) {
        if (!m->is_object()) throw std::runtime_error("'mail' must be an object");
        FromJson(*m, "host", s.mail.host);
        FromJson(*m, "user", s.mail.user);
        FromJson(*m, "password", s.mail.password);
        FromJson(*m, "from", s.mail.from);
        FromJson(*m, "to", s.mail.to);
        FromJson(*m, "caFile", s.mail.caFile);
        if (auto p = m->find("port"); p != m->end()) {
          if (!p->is_number_integer()) throw std::runtime_error("'mail.port' must be a whole number");
          // The number goes back to text so that PortOf applies the same range check as for the
          // environment: 0 becomes "0" and is refused.
          s.mail.port = PortOf(p->dump(), "'mail.port'");
        }
      }
    } catch (const std::exception& e) {
      // Parse errors, wrong types and a bad port all end here and leave as one Error type that
      // names the file.
      throw Error("product settings " + file->string() + ": " + Plain(e.what()));
    }
  }
  // Must follow the file, or the file would win. The promotion and store addresses have no
  // variable and come from the file alone.
  FromEnvironment("KIVRO_IDENTIFIER", s.identifier);
  FromEnvironment("KIVRO_ANALYTICS_KEY", s.AnalyticsApiKey);
  FromEnvironment("KIVRO_STATISTICS_ENDPOINT", s.statisticsEndpoint);
  FromEnvironment("KIVRO_STATISTICS_FILE", s.statisticsFile);
  FromEnvironment("KIVRO_RATING_URL", s.DefaultRatingUrl);
  FromEnvironment("KIVRO_SUPPORT_MAIL", s.supportMail);
  FromEnvironment("KIVRO_MAIL_HOST", s.mail.host);
  FromEnvironment("KIVRO_MAIL_USER", s.mail.user);
  FromEnvironment("KIVRO_MAIL_PASSWORD", s.mail.password);
  FromEnvironment("KIVRO_MAIL_FROM", s.mail.from);
  FromEnvironment("KIVRO_MAIL_TO", s.mail.to);
  FromEnvironment("KIVRO_MAIL_CA_FILE", s.mail.caFile);
  FromEnvironment("KIVRO_WEBSITE_URL", s.websiteUrl);
  FromEnvironment("KIVRO_PRIVACY_URL", s.privacyUrl);
  // Unlike the text settings, a port variable that is set but empty throws, since PortOf finds no
  // number in it.
  if (const char* port = std::getenv("KIVRO_MAIL_PORT"); port != nullptr) s.mail.port = PortOf(port, "KIVRO_MAIL_PORT");
  engine::log::Debug("product settings: {}", s.Describe());
  return s;
}

std::optional<std::filesystem::path> ProductSettings::ChosenFile(const std::filesystem::path& asked) {
  // An empty path means nobody asked for a file, and an empty KIVRO_CONFIG counts as unset. With
  // nullopt, Load uses just the defaults and the environment.
  if (!asked.empty()) return asked;
  if (const char* file = std::getenv("KIVRO_CONFIG"); file != nullptr && *file != '\0')
    return std::filesystem::path(file);
  return std::nullopt;
}

ProductSettings& ProductSettings::Current() {
  auto& installed = Installed();
  // If Load throws, the slot stays empty and the next call tries again.
  if (!installed) installed = Load(ChosenFile({}));
  return *installed;
}

// Call it before the first Current() to keep the file and environment from being read. A later
// call assigns into the same object, so references already handed out see the new values.
void ProductSettings::Use(ProductSettings settings) { Installed() = std::move(settings); }

bool ProductSettings::HasAnalyticsKey() const {
  if (AnalyticsApiKey.size() != 32) return false;
  // Upper-case digits are refused. The cast matters because isdigit is undefined for negative char
  // values.
  for (const char c : AnalyticsApiKey)
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
  return true;
}

// An empty host prints mail=none even if a user is set.
std::string ProductSettings::Describe() const {
  return "identifier=" + identifier + " analyticsKey=" + (AnalyticsApiKey.empty() ? "none" : "(set)") +
         " statisticsEndpoint=" + (statisticsEndpoint.empty() ? "none" : statisticsEndpoint) +
         " mail=" + (mail.host.empty() ? "none" : mail.user + "@" + mail.host + ":" + std::to_string(mail.port)) +
         " password=" + (mail.password.empty() ? "none" : "(set)");
}

}  // namespace kivro
