#pragma once
// Where game code finds the ad networks of the run.
//
// The composition root (or a test) installs them with a Scope for as long as they live; the
// previous installation comes back when the scope ends. Empty pointers mean no network: the game
// logs and shows no ads.
namespace vorn {

class PrimaryAdNetwork;
class SecondaryAdNetwork;

class AdServices {
public:
    static PrimaryAdNetwork* Primary();
    static SecondaryAdNetwork* Secondary();

    class Scope {
    public:
        Scope(PrimaryAdNetwork* primary, SecondaryAdNetwork* secondary);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PrimaryAdNetwork* previousPrimary_;
        SecondaryAdNetwork* previousSecondary_;
    };
};

}  // namespace vorn
