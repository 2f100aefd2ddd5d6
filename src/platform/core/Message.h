// The argument of a named message: a typed pointer, so sending costs no copy
// and an operation that expects another type is reported, never miscalled.
#pragma once

#include "platform/core/Reflect.h"

namespace engine {

enum class Required { no, yes };

struct MessageArg {
    const void* value = nullptr;
    const TypeDesc* type = nullptr;  // nullptr: no argument

    template <class A>
    static MessageArg of(const A& a) {
        return MessageArg{&a, &type_of<A>()};
    }
    static MessageArg none() { return {}; }
};

}  // namespace engine
