// Keeps its object (a loading bar) on screen across the next scene load.
#pragma once

#include "platform/core/Component.h"

class DummyBarLoaded : public engine::Component {
public:
    void on_create() override;

    static void reflect(engine::Registry<DummyBarLoaded>&) {}
};
