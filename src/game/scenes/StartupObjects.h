#pragma once
// The behaviours that, once created, survive every scene load and run their own start-up beside
// the first screens: the analytics bridge and the remote ad switches. The first scenes of a run
// (consent, splash) each place them, so a run started in either has them; a later copy of the
// switches destroys itself, and the bridge is only made while there is none.
namespace vorn {

class StartupObjects {
public:
    // `consentKey`: the per-user key of the player's agreement when the scene asks for it; no ad
    // is shown before it holds a non-zero value.
    static void Add(const char* consentKey = nullptr);
};

}  // namespace vorn
