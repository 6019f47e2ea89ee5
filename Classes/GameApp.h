// The application object: brings the game up on the host's first drawing surface (screen
// classification, design size, language, frame interval, splash, music), rebuilds only the drawing
// state on a re-created surface, and pauses and resumes sound with the app.
#pragma once

#include <string>

#include "App.h"

// What the launch reads off the surface size.
struct ScreenClass {
    bool isIphone = false;
    bool isIphone5 = false;
    int I5_Width = 0;
    int I5_Height = 0;
};
// The classification of a surface of width × height pixels (exact comparisons).
ScreenClass classifyScreen(float width, float height);

// Whether a sound file is one of the narrator's lines (the music ducks under them).
bool isSpokenLine(const std::string& file);

// The analytics account the launch sets the tracker up with (a build setting).
const std::string& analyticsTrackingId();

class GameApp : public host::App {
public:
    ~GameApp() override;
    // The launch handler: always true.
    virtual bool applicationDidFinishLaunching();
    // The app leaves the foreground: drawing stops, music and effects pause and go silent.
    virtual void applicationDidEnterBackground();
    // The app returns: drawing, music and effects carry on at the volumes the two switches allow.
    virtual void applicationWillEnterForeground();

    // host::App
    void setRunPreferences(const host::RunPreferences& prefs) override;
    std::string startProblem() const override;
    void surfaceCreated(int width, int height) override;
    void enterBackground() override { applicationDidEnterBackground(); }
    void enterForeground() override { applicationWillEnterForeground(); }
    bool hostCallback(const std::string& name, const std::string& arg, std::string* error) override;
    nlohmann::json globals() const override;

private:
    // Reads the two sound switches back from the stored settings, then takes this run's
    // preferences over them (the launch does it).
    void restoreSoundSwitches();
    host::RunPreferences prefs_;

    bool launched_ = false;
};
