/*
 * Passes the feedback component's type registration on to the given registry.
 */
#include "game/feedback/register_feedback.h"

#include "game/feedback/catch_feedback.h"

void RegisterFeedbackTypes(engine::data::Registry& r) { CatchFeedback::RegisterType(r); }
