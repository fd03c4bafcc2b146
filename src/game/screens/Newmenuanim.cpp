#include "game/screens/Newmenuanim.h"

namespace game {

using namespace zd;

void Newmenuanim::reflect(ClassBuilder<Newmenuanim>& c) { reflectShared(c); }

ZD_REGISTER_COMPONENT(Newmenuanim);

}  // namespace game
