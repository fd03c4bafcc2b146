/*
 * Forwards game code's four tween calls to the Tweener module, differing only in the TweenOp they
 * pass.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/Tweener.h"

namespace zd {

namespace {
// The module is looked up on each call, so a request goes to whichever Services is current at that
// moment.
void request(GameObject& target, TweenOp op, const TweenArgs& args) {
  Services::current().module<Tweener>()->request(target, op, args);
}
}  // namespace

void Tween::moveFrom(GameObject& target, const TweenArgs& args) { request(target, TweenOp::moveFrom, args); }
void Tween::scaleFrom(GameObject& target, const TweenArgs& args) { request(target, TweenOp::scaleFrom, args); }
void Tween::moveTo(GameObject& target, const TweenArgs& args) { request(target, TweenOp::moveTo, args); }
void Tween::scaleTo(GameObject& target, const TweenArgs& args) { request(target, TweenOp::scaleTo, args); }

}  // namespace zd
