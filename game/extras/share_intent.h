#pragma once
// The plain-text send request through the Android bridge, shown through the chooser: what the
// share button builds (socioshare), and the daily challenge's result share too.
#include <string>

#include "platform/services.h"

namespace nb {

struct ShareText {
    std::string subject;  // EXTRA_SUBJECT
    std::string title;    // EXTRA_TITLE
    std::string text;     // EXTRA_TEXT
    std::string chooser = "Share Via";
};

// Intent, setAction(ACTION_SEND), setType("text/plain"), the three extras in that order, the
// current activity, createChooser, startActivity: one call after the other.
void sendTextIntent(AndroidBridge& bridge, const ShareText& share);

}  // namespace nb
