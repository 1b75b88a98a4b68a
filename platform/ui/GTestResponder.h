// The scripted responder for GoogleTest tests: an unexpected or mismatching box, or an unanswered modal
// run, fails the running test with its text; boxes still expected when the responder ends fail it too.
// Header-only, so that the layer itself does not link GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/Responder.h"

namespace ui {

class TGTestResponder : public TScriptedResponder {
public:
    TGTestResponder() : TScriptedResponder([](const std::string& message) { ADD_FAILURE() << message; }) {}
    ~TGTestResponder() override {
        if (PendingBoxes() > 0) ADD_FAILURE() << PendingBoxes() << " expected message box(es) were not shown";
    }
};

}  // namespace ui
