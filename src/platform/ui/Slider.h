// A UI slider: a value between a minimum and a maximum (the health and stamina
// bars), optionally whole numbers, with a fill and a handle that follow it.
// Setting the value through set_value() clamps it and tells the listeners;
// the scene's own value is clamped when the slider is created.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour, public PointerTarget {
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    /// Read freely; write through set_value() so that it is clamped and reported.
    float value = 0.0f;
    bool whole_numbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Stretched from the slider's start to the value (may be empty).
    Ref<RectTransform> fill_rect;
    /// Placed at the value (may be empty).
    Ref<RectTransform> handle_rect;
    /// Scene-wired calls run whenever the value changes.
    EventList on_value_changed;

    /// Clamps (and rounds, with whole numbers) `v`; a change runs the event list and the listeners.
    void set_value(float v);
    /// Sets the value without telling anybody.
    void set_value_without_notify(float v);
    /// Changing a bound re-clamps the value (reported when that moves it).
    void set_min_value(float v);
    void set_max_value(float v);
    /// The value as 0..1 of the range (0 for an empty range).
    float normalized_value() const;
    void set_normalized_value(float t);
    uint64_t add_on_value_changed(Component* owner, std::function<void(float)> listener) {
        return listeners_.add(owner, std::move(listener));
    }
    void remove_on_value_changed(uint64_t id) { listeners_.remove(id); }

    void on_create() override;
    void on_pointer_down(const PointerEvent& e) override { drag_to(e); }
    void on_drag(const PointerEvent& e) override { drag_to(e); }

    static void reflect(Registry<Slider>& r);

private:
    float clamped(float v) const;
    void update_visuals();
    void drag_to(const PointerEvent& e);

    Listeners<float> listeners_;
};

}  // namespace engine
