#pragma once
// The look of a gameplay scene's UI, given once the scene builder has made its objects: the HUD
// strip (level, clock, coins, pause), a card under each panel's content with its titles, icons
// and buttons laid out on it, the loading screen, and the on-screen driving controls in both
// layouts (arrows or a wheel on the left, pedals, hand brake and nitro on the right).
//
// It works from the controller's designer references and the objects' names, so it keeps working
// when the builder adds or drops a control: what it does not find it leaves alone.
namespace vorn {

class Vorn_GameController;

namespace GameplayHud {

void Style(Vorn_GameController& controller);

}  // namespace GameplayHud
}  // namespace vorn
