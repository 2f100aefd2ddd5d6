// A component class that registers a base class (r.base<B>()), or borrows its
// nearest base's table, is a kind of that base for lookups by type: the scene
// loader and event lists name components by class, and a call naming the base
// class must reach the derived component.
#include <gtest/gtest.h>

#include "platform/core/EventList.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

class Shape : public Behaviour {
public:
    int pokes = 0;
    void Poke() { ++pokes; }
    static void reflect(Registry<Shape>& r) { r.op("Poke", &Shape::Poke); }
};

class Square : public Shape {
public:
    float side = 1.0f;
    static void reflect(Registry<Square>& r) { r.base<Shape>().field("side", &Square::side); }
};

class TinySquare : public Square {};  // no table of its own: it uses Square's

TEST(ComponentBase, RegisteredBaseIsFollowedByTypeLookups) {
    TestWorld w;
    GameObject& o = w.create("o");
    Square& sq = o.add<Square>();
    EXPECT_TRUE(component_type<Square>().is_a(component_type<Shape>()));
    EXPECT_FALSE(component_type<Shape>().is_a(component_type<Square>()));
    EXPECT_EQ(o.get(component_type<Shape>()), &sq);
}

TEST(ComponentBase, BorrowedTableStillKnowsItsBases) {
    TestWorld w;
    TinySquare& t = w.create("o").add<TinySquare>();
    EXPECT_TRUE(component_type<TinySquare>().is_a(component_type<Square>()));
    EXPECT_TRUE(component_type<TinySquare>().is_a(component_type<Shape>()));
    EXPECT_EQ(t.game_object().get(component_type<Shape>()), &t);
}

TEST(ComponentBase, EventListCallNamingTheBaseClassReachesTheDerivedComponent) {
    TestWorld w;
    GameObject& o = w.create("o");
    Square& sq = o.add<Square>();
    component_type<Shape>();
    EventList list;
    list.add(Ref<GameObject>(&o), "Shape", "Poke");
    list.invoke();
    EXPECT_EQ(sq.pokes, 1);
    EXPECT_FALSE(w.log().contains("has no receiver"));
}

}  // namespace
}  // namespace engine
