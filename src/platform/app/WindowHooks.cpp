#include "platform/app/WindowHooks.h"

#include <SDL.h>

#include "platform/app/Engine.h"
#include "platform/app/WindowInput.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/Window.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/Store.h"

namespace zd {

namespace {
constexpr const char* kFullscreenKey = "Fullscreen";
}  // namespace

void WindowHooks::setFullscreen(Window& window, bool on) {
  // The desktop's own mode: no mode switch, and the drawable follows as for any resize.
  SDL_SetWindowFullscreen(window.sdlWindow(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The hooks capture engine, window and speakers by reference, so all three must outlive any event
// handled through input.
void WindowHooks::attach(WindowInput& input, Engine& engine, Window& window, std::unique_ptr<AudioDevice>& speakers,
                         bool fullscreen) {
  input.openDevices();
  input.hooks.away = [&engine](Engine::Away reason, bool away) { engine.setAway(reason, away); };
  input.hooks.padRemoved = [&engine] { engine.askToPause(); };
  input.hooks.speakers = [&speakers](bool added, uint32_t device) {
    if (speakers) speakers->outputChanged(added, device);
  };
  input.hooks.toggleFullscreen = [&window] {
    // SDL's desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test
    // recognises the mode setFullscreen uses.
    const bool on = (SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_FULLSCREEN) == 0;
    setFullscreen(window, on);
    Store::setInt(kFullscreenKey, on ? 1 : 0);
  };
  // Calls setFullscreen directly, so the fullscreen argument does not change the stored choice.
  if (fullscreen || Store::getInt(kFullscreenKey) == 1) setFullscreen(window, true);
}

}  // namespace zd
