#include "shell/product_settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kivro {

namespace {

std::optional<ProductSettings>& Installed() {
  static std::optional<ProductSettings> settings;
  return settings;
}

void FromEnvironment(const char* name, std::string& into) {
  if (const char* value = std::getenv(name); value != nullptr) into = value;
}

void FromJson(const nlohmann::json& j, const char* key, std::string& into) {
  if (auto it = j.find(key); it != j.end()) {
    if (!it->is_string()) throw std::runtime_error(std::string("'") + key + "' must be a string");
    into = it->get<std::string>();
  }
}

}  // namespace

ProductSettings ProductSettings::Load(const std::optional<std::filesystem::path>& file) {
  ProductSettings s;
  if (file && std::filesystem::exists(*file)) {
    std::ifstream in(*file);
    try {
      const auto j = nlohmann::json::parse(in);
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
          s.mail.port = p->get<int>();
        }
      }
    } catch (const std::exception& e) {
      throw std::runtime_error("product settings " + file->string() + ": " + e.what());
    }
  }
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
  if (const char* port = std::getenv("KIVRO_MAIL_PORT"); port != nullptr) s.mail.port = std::atoi(port);
  return s;
}

ProductSettings& ProductSettings::Current() {
  auto& installed = Installed();
  if (!installed) {
    const char* file = std::getenv("KIVRO_CONFIG");
    installed = Load(file != nullptr ? std::optional<std::filesystem::path>(file) : std::nullopt);
  }
  return *installed;
}

void ProductSettings::Use(ProductSettings settings) { Installed() = std::move(settings); }

bool ProductSettings::HasAnalyticsKey() const {
  if (AnalyticsApiKey.size() != 32) return false;
  for (const char c : AnalyticsApiKey)
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
  return true;
}

std::string ProductSettings::Describe() const {
  return "identifier=" + identifier + " analyticsKey=" + (AnalyticsApiKey.empty() ? "none" : "(set)") +
         " statisticsEndpoint=" + (statisticsEndpoint.empty() ? "none" : statisticsEndpoint) +
         " mail=" + (mail.host.empty() ? "none" : mail.user + "@" + mail.host + ":" + std::to_string(mail.port)) +
         " password=" + (mail.password.empty() ? "none" : "(set)");
}

}  // namespace kivro
