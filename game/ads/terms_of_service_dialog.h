#pragma once
// The terms-of-service dialog: shown over the loading screen when the ad service says consent
// applies and the user has not accepted yet. Its close control calls Close(), which hides the
// dialog and records the consent through the advertising controller.
//
// It sits below the controller's object, inactive until shown, so it survives scene loads
// with it. Optional `Message` label: the dialog's text, for the screen to draw.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "game/ui_placeholders/placeholder_widgets.h"

namespace Nimbo::Analytics {

class TermsOfServiceDialog : public engine::Component {
  public:
    engine::Handle<PlaceholderLabel> Message;

    void Show();
    // Bound to the dialog's close control.
    void Close();
    bool shown() const;

    static void RegisterType(engine::data::Registry& r);
};

}  // namespace Nimbo::Analytics
