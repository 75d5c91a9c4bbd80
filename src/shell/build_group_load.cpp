// Reading an edition table from the content.
#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "shell/scene_manager.h"

namespace kivro {

BuildGroup BuildGroup::Load(const std::string& name) {
  // The second brand of the main edition shares its table.
  const std::string table = "BuildGroups/" + (name == "Wendor" ? std::string("rezirarur") : name) + ".txt";
  engine::log::Debug("{}", table);
  const auto text = engine::Resources::LoadText(table);
  if (!text) throw std::runtime_error("edition table " + table + " is missing");
  return Parse(*text, table, engine::Application::isEditor());
}

}  // namespace kivro
