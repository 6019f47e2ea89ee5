// The desktop window's host: records like the headless one; message boxes show in the window and
// the share call tells the child's grown-up where the picture was saved.
#pragma once

#include "platform/common/RecordingHost.h"

namespace host {

// Ads and promotion do nothing visible.
class DesktopHost : public RecordingHost {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                    const std::vector<std::string>& args) override;
    void messageBox(const std::string& title, const std::string& text) override;
};

}  // namespace host
