#pragma once
namespace vorn {
// The splash scene: title, progress bar and Vorn_SplashScreen, opening the main menu after 3 s;
// and the start-up objects.
void BuildSplashScene();
}  // namespace vorn
