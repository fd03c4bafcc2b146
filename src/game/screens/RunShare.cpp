#include "game/screens/RunShare.h"

#include "platform/app/Engine.h"
#include "platform/os/LinkSharer.h"
#include "platform/replay/RunLink.h"

namespace game {

using namespace zd;

void RunShare::Share() {
  Engine* engine = Engine::currentOrNull();
  const std::string page = LinkSharer::pageAddress();
  // The run that ended last, as the recorder holds it until the next level begins.
  if (!engine || engine->runs.recording() || engine->runs.current().level.empty()) {
    Status->show("share.no_run");
    return;
  }
  if (page.empty()) {
    Status->show("share.no_page");
    return;
  }
  switch (LinkSharer::share(page + RunLink::fragment(engine->runs.current()))) {
    case LinkSharer::Outcome::Shared: Status->show("share.shared"); break;
    case LinkSharer::Outcome::Copied: Status->show("share.copied"); break;
    case LinkSharer::Outcome::Failed: Status->show("share.failed"); break;
  }
}

void RunShare::reflect(ClassBuilder<RunShare>& c) { c.field("Status", &RunShare::Status).method("Share", &RunShare::Share); }

ZD_REGISTER_COMPONENT(RunShare);

}  // namespace game
