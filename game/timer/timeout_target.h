#pragma once
// What a question timer needs of the behaviour it reports a time-out to: the question
// controllers, and in the level scene a small adapter.
#include "platform/scene_object.h"

namespace nb {

class TimeoutTarget {
public:
    virtual ~TimeoutTarget() = default;
    // One more lost life: adds one to "Counter" before it returns (and shakes the camera).
    virtual void Counter() = 0;
    virtual AudioSource* timeoutSound() = 0;  // the controller's failedSound
    virtual GameObject* timeoutPanel() = 0;   // the controller's Failedpanel
};

}  // namespace nb
