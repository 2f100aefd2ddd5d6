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

// A table of its own that does not name its base: still a Shape.
class Circle : public Shape {
public:
    static inline int constructed = 0;
    float radius = 1.0f;
    Circle() { ++constructed; }
    static void reflect(Registry<Circle>& r) { r.field("radius", &Circle::radius); }
};

class Holder : public Behaviour {
public:
    Ref<Shape> shape;
    static void reflect(Registry<Holder>& r) { r.field("shape", &Holder::shape); }
};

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

TEST(ComponentBase, BaseNotNamedInTheTableIsKnownFromTheClassItself) {
    EXPECT_TRUE(component_type<Circle>().is_a(component_type<Shape>()));
    EXPECT_TRUE(component_type<Circle>().is_a(component_type<Behaviour>()));
    EXPECT_FALSE(component_type<Circle>().is_a(component_type<Square>()));
}

TEST(ComponentBase, SceneReferenceToTheBaseClassFindsTheDerivedComponentWithoutBuildingOne) {
    TestWorld w;
    component_type<Holder>();
    component_type<Circle>();
    component_type<Shape>();
    Circle::constructed = 0;
    auto r = w.load(R"({"objects": [
        {"id": "c", "components": [{"type": "Circle"}]},
        {"id": "h", "components": [{"type": "Holder", "fields": {"shape": {"ref": "c"}}}]},
        {"id": "h2", "components": [{"type": "Holder", "fields": {"shape": {"ref": "c", "component": "Shape"}}}]}
    ]})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Circle::constructed, 1) << "only the scene's own circle is built";
    auto* c = w->find("c")->get<Circle>();
    EXPECT_EQ(w->find("h")->get<Holder>()->shape.get(), c);
    EXPECT_EQ(w->find("h2")->get<Holder>()->shape.get(), c);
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
