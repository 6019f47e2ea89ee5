// The desktop window's host: records like the headless one (the trace sees every call), does
// nothing visible for ads, analytics and promotion (printed only with --verbose), and turns the
// share call into a picture kept in the person's pictures folder, with a flash and a sparkle
// sound in the game to say it was kept.
#pragma once

#include <ctime>
#include <string>

#include "platform/common/RecordingHost.h"

namespace host {

class DesktopHost : public RecordingHost {
public:
    explicit DesktopHost(bool verbose = false) : verbose_(verbose) {}
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                    const std::vector<std::string>& args) override;
    bool callOnInstance(const std::string& cls, const std::string& getter, const std::string& getterSig,
                        const std::string& method, const std::string& sig) override;
    // The game's message boxes are notices for a phone's ad services: printed with --verbose only.
    void messageBox(const std::string& title, const std::string& text) override;

    // Where kept pictures go: "<XDG pictures folder>/Pennyfield", else "<data folder>/pictures".
    static std::string picturesFolder();
    // A file name in `folder` that is not taken: "pennyfield-YYYYMMDD-HHMMSS.png", then "-2", "-3"...
    static std::string newPicturePath(const std::string& folder, std::time_t now);
    // Copies the game's share picture (in the writable folder) to a new file there; "" on failure
    // (logged).
    static std::string keepPicture(const std::string& shareFile, std::time_t now);

private:
    bool verbose_;
};

}  // namespace host
