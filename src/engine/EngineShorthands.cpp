// The static shorthands (Log::info, Time::deltaTime, Random::Range, PlayerPrefs, Application,
// Screen, SystemInfo, QualitySettings) over the running engine, Engine::Current(). They are
// declared beside what they stand for, and defined here alone, so that the log, time, random,
// storage and device modules depend on nothing above them.
#include "engine/Engine.h"

namespace vorn {

// ---- log ------------------------------------------------------------------------------------

void Log::info(std::string_view text) { Engine::Current().log.Info(text); }
// Engine::Current() prints a line and aborts the process when no engine exists, so none of these
// shorthands may be called before the first Engine is built or after the last one is gone. Code
// that can run outside an engine has to ask Engine::HasCurrent() first, as the audio mix does
// before it warns.
void Log::warning(std::string_view text) { Engine::Current().log.Warning(text); }
void Log::error(std::string_view text) { Engine::Current().log.Error(text); }

// ---- time -----------------------------------------------------------------------------------

double Time::deltaTime() { return Engine::Current().time.DeltaTime(); }
double Time::unscaledDeltaTime() { return Engine::Current().time.UnscaledDeltaTime(); }
// The engine is looked up on each call. While an engine runs its frame it makes itself current, so
// with engine B made after engine A, code inside A's RunFrame still reads A's clock.
double Time::time() { return Engine::Current().time.ScaledTime(); }
double Time::unscaledTime() { return Engine::Current().time.UnscaledTime(); }
// Animator and the recording audio back end stamp their entries with this same clock, so the two
// records can be lined up.
double Time::realtimeSinceStartup() { return Engine::Current().time.Realtime(); }
double Time::timeScale() { return Engine::Current().time.TimeScale(); }
// The instance setter needs a name of its own: a class cannot hold a static and a non-static
// function with the same name and parameters.
void Time::SetTimeScale(double scale) { Engine::Current().time.SetTimeScaleValue(scale); }
bool Time::held() { return Engine::Current().time.Held(); }
bool Time::frameHeld() { return Engine::Current().time.FrameHeld(); }
void Time::SetHeld(bool on) { Engine::Current().time.SetHeldValue(on); }
// AnimationTimeline compares this number to tell the frame in which Play was called from the ones
// after it.
std::uint64_t Time::frameCount() { return Engine::Current().time.FrameCount(); }

// ---- random ---------------------------------------------------------------------------------

void Random::InitState(std::uint32_t seed) { Engine::Current().random.Seed(seed); }
// The generator belongs to the engine, so seeding here changes later draws of the current engine
// and leaves another engine's sequence alone.
int Random::Range(int minInclusive, int maxExclusive) {
    return Engine::Current().random.Range(minInclusive, maxExclusive);
}
// The argument types pick the overload: Range(0, 10) draws an int and Range(0.0f, 1.0f) a float.
// Mixing them, as in Range(0, 1.0f), is ambiguous and does not compile.
float Random::Range(float minInclusive, float maxExclusive) {
    return Engine::Current().random.Range(minInclusive, maxExclusive);
}
float Random::value() { return Engine::Current().random.Value(); }

// ---- per-user storage -----------------------------------------------------------------------

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Engine::Current().prefs.GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Engine::Current().prefs.SetInt(key, value); }
// The list goes to the store in a single call rather than one SetInt per pair, so the store sees
// it as one batch.
void PlayerPrefs::SetInts(const std::vector<std::pair<std::string, int>>& values) {
    Engine::Current().prefs.SetInts(values);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Engine::Current().prefs.HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Engine::Current().prefs.DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::Current().prefs.DeleteAll(); }
// The store is opened on its file by UseDataFolder. If that folder cannot be made, the open is
// never reached and values last only for the run.
bool PlayerPrefs::Save() { return Engine::Current().prefs.Save(); }

// ---- device, screen and app -----------------------------------------------------------------

int Application::targetFrameRate() { return Engine::Current().device.targetFrameRate(); }
void Application::SetTargetFrameRate(int framesPerSecond) {
    Engine::Current().device.SetTargetFrameRate(framesPerSecond);
}
bool Application::OpenURL(std::string_view url) { return Engine::Current().device.OpenURL(url); }
void Application::Quit() { Engine::Current().device.Quit(); }
NetworkReachability Application::internetReachability() { return Engine::Current().device.internetReachability(); }

int Screen::width() { return Engine::Current().device.screenWidth(); }
int Screen::height() { return Engine::Current().device.screenHeight(); }
Rect Screen::safeArea() { return Engine::Current().device.safeArea(); }
int Screen::sleepTimeout() { return Engine::Current().device.sleepTimeout(); }
void Screen::SetSleepTimeout(int value) { Engine::Current().device.SetSleepTimeout(value); }

int SystemInfo::systemMemorySize() { return Engine::Current().device.systemMemorySize(); }
std::string SystemInfo::processorType() { return Engine::Current().device.processorType(); }
int SystemInfo::processorCount() { return Engine::Current().device.processorCount(); }
std::string SystemInfo::graphicsDeviceName() { return Engine::Current().device.graphicsDeviceName(); }
int SystemInfo::graphicsMemorySize() { return Engine::Current().device.graphicsMemorySize(); }

// This hands out a reference, not a copy; copy the list if it must outlive the engine.
const std::vector<std::string>& QualitySettings::names() { return Engine::Current().device.qualityLevelNames(); }
int QualitySettings::GetQualityLevel() { return Engine::Current().device.qualityLevel(); }
void QualitySettings::SetQualityLevel(int level) { Engine::Current().device.SetQualityLevel(level); }

}  // namespace vorn
