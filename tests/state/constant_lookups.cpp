// Built on its own by the ModeTable.*Build tests: lookups by a constant name are made by the
// compiler, so a name no row has must stop the build.
#include "game/state/modes.h"

namespace nb {
#if defined(NB_KNOWN_NAMES)
constexpr const PlayMode& kAdd = modeOf(scene::Add);
constexpr const PlayMode& kDouble = modeWithController("NewBehaviourScript2X");
constexpr ModeTimer kButtonTimer = timerNamed("TimerScript2X");
static_assert(kAdd.scoreKey == "Score" && kDouble.scoreKey == "Score1");
static_assert(kButtonTimer.mode == &kDouble && kButtonTimer.timer->buttonVariant);
#elif defined(NB_UNKNOWN_SCENE)
const PlayMode& kNowhere = modeOf("Nowhere");
#elif defined(NB_UNKNOWN_CONTROLLER)
const PlayMode& kNowhere = modeWithController("NewBehaviourScript4X");
#elif defined(NB_UNKNOWN_TIMER)
const ModeTimer kNowhere = timerNamed("TimerScript4X");
#endif
}  // namespace nb
