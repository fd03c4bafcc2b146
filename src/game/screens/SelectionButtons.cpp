/*
 * Open puts the target in Loading::levelName before it loads "Loading", so the name is already in
 * place for that scene; Back loads "Menu" directly and leaves levelName untouched.
 */
#include "game/screens/SelectionButtons.h"

#include "game/flow/Loading.h"
#include "platform/scene/SceneManager.h"

namespace game {

using namespace zd;

void SelectionButtons::Open(std::string scene) {
  Loading::levelName = std::move(scene);
  Scenes::load("Loading");
}

void SelectionButtons::Back() { Scenes::load("Menu"); }

void SelectionButtons::reflect(ClassBuilder<SelectionButtons>& c) {
  c.method("Open", &SelectionButtons::Open).method("Back", &SelectionButtons::Back);
}

ZD_REGISTER_COMPONENT(SelectionButtons);

}  // namespace game
