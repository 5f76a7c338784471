// The type registry: names, bases, member tables with their kinds, hooks,
// receivers and the pointer adjustments of multiple inheritance.
#include <gtest/gtest.h>

#include "engine/core/AnimationEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace Testing::Registry {

using namespace Engine;

// One byte wide with a gap at 1, so it shows that the enum kind works on the underlying integer
// and not on the position in the list.
enum class Flavor : uint8_t { Plain = 0, Spicy = 2 };

// A plain struct with no engine base, hence void. Its field table makes it a Record when it is
// held in a list or behind a pointer.
struct Point {
    ENGINE_TYPE(Point, void)
    float x = 0;
    float y = 0;
};

// An interface in front of the engine base: the component's MonoBehaviour part
// does not start at the object's address.
class IHasWeight {
public:
    virtual ~IHasWeight() = default;
    virtual int32_t Weight() const = 0;
};

// IHasWeight comes first in the base list on purpose, so converting a Crate pointer to
// MonoBehaviour changes the address. ENGINE_TYPE names only the engine base, and the interface
// plays no part in the type's base chain.
class Crate : public IHasWeight, public MonoBehaviour {
    ENGINE_TYPE(Crate, MonoBehaviour)
public:
    int32_t Weight() const override { return weight; }

    int32_t weight = 0;
    bool fragile = false;
    Flavor flavor = Flavor::Plain;
    String label;
    std::vector<Point> corners;
    std::shared_ptr<Point> anchor;
    Ref<Transform> target;
    int64_t serial = 0;

    // The two counters are left out of the registration, so they are missing from the member
    // table. Being kept per instance, they show which side of a copy ran which hook.
    int32_t beforeWrites = 0;
    int32_t afterReads = 0;
    void OnBeforeSerialize() { ++beforeWrites; }
    void OnAfterDeserialize() { ++afterReads; }
};

ENGINE_DEFINE_TYPE(Point, "Testing.Registry") {
    type.Field("x", &Point::x);
    type.Field("y", &Point::y);
}

// The order of the Field calls is the order in which Fields() later lists them, and a test
// compares it exactly. A new field has to be added to that expected list too.
ENGINE_DEFINE_TYPE(Crate, "Testing.Registry") {
    type.Field("weight", &Crate::weight);
    // Private is only a label in the table here, as the C++ member itself is public; the field is
    // still copied by Instantiate.
    type.Field("fragile", &Crate::fragile, FieldAccess::Private);
    type.Field("flavor", &Crate::flavor);
    type.Field("label", &Crate::label);
    type.Field("corners", &Crate::corners);
    type.Field("anchor", &Crate::anchor);
    type.Field("target", &Crate::target);
    type.Field("serial", &Crate::serial);
    type.BeforeWrite(&Crate::OnBeforeSerialize);
    type.AfterRead(&Crate::OnAfterDeserialize);
}

// Has neither ENGINE_TYPE nor a definition block, so its entry has to be made when TypeOf first
// asks for it.
class Unregistered : public MonoBehaviour {};

using TypeInfoTest = Testing::EngineTest;

TEST_F(TypeInfoTest, NamesBasesAndLookups) {
    const TypeInfo& crate = TypeOf<Crate>();
    EXPECT_EQ(crate.Name(), "Crate");
    EXPECT_EQ(crate.FullName(), "Testing.Registry.Crate");
    EXPECT_EQ(crate.Base(), &TypeOf<MonoBehaviour>());
    // Is follows the base chain upwards only: a Crate is a Component, but a Component is not a
    // Crate.
    EXPECT_TRUE(crate.Is(TypeOf<Component>()));
    EXPECT_FALSE(TypeOf<Component>().Is(crate));
    EXPECT_TRUE(crate.IsComponent());
    EXPECT_TRUE(crate.IsMonoBehaviour());
    EXPECT_EQ(TypeInfo::Find("Testing.Registry.Crate"), &crate);
    // The short name, the full name and the C++ typeid all lead to the same entry, and the
    // comparison is by address, so a type must have just one TypeInfo.
    EXPECT_EQ(TypeInfo::Find("Crate"), &crate);
    EXPECT_EQ(TypeInfo::Find(typeid(Crate)), &crate);
    EXPECT_EQ(TypeInfo::Find("Engine.GameObject"), &TypeOf<GameObject>());
    EXPECT_EQ(TypeInfo::Find("No.Such.Type"), nullptr);

    // A class that never registered gets an entry under its C++ name and its
    // nearest registered base.
    const TypeInfo& implicit = TypeOf<Unregistered>();
    EXPECT_EQ(implicit.Name(), "Unregistered");
    EXPECT_EQ(implicit.Base(), &TypeOf<MonoBehaviour>());
    EXPECT_TRUE(implicit.CanCreate());
    EXPECT_FALSE(TypeOf<MonoBehaviour>().CanCreate());  // protected constructor: no factory

    auto go = GameObject::New("G");
    auto c = go->AddComponent<Crate>();
    EXPECT_EQ(&c->GetType(), &crate);
    // The text joins the owning object's name with the full type name, not the short one.
    EXPECT_EQ(c->ToString(), "G (Testing.Registry.Crate)");
}

TEST_F(TypeInfoTest, TheMemberTableDescribesEachFieldsKind) {
    const TypeInfo& crate = TypeOf<Crate>();
    std::vector<std::string> names;
    // hideFlags and enabled come from the bases and are listed ahead of Crate's own eight fields.
    for (const FieldInfo* f : crate.Fields()) names.push_back(f->name.str());
    // Bases' fields first, in declaration order.
    EXPECT_EQ(names, (std::vector<std::string>{"hideFlags", "enabled", "weight", "fragile", "flavor", "label", "corners",
                                               "anchor", "target", "serial"}));
    struct Case {
        const char* field;
        FieldCategory category;
    };
    for (Case c : {Case{"weight", FieldCategory::Int32}, Case{"fragile", FieldCategory::Bool},
                   Case{"flavor", FieldCategory::Enum}, Case{"label", FieldCategory::String},
                   Case{"corners", FieldCategory::List}, Case{"anchor", FieldCategory::Pointer},
                   Case{"target", FieldCategory::ObjectRef}, Case{"serial", FieldCategory::Int64},
                   Case{"enabled", FieldCategory::Bool}}) {
        const FieldInfo* f = crate.FindField(c.field);
        // Asserted rather than expected, since the next check dereferences f and a missing field
        // would otherwise crash the run.
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->kind->category, c.category) << c.field;
    }
    EXPECT_EQ(crate.FindField("fragile")->access, FieldAccess::Private);
    // A container's kind describes the container, and its element describes what it holds. So the
    // list and the pointer name Point through element, while an object reference names its target
    // type directly through type().
    const FieldKind& corners = *crate.FindField("corners")->kind;
    EXPECT_EQ(corners.element->category, FieldCategory::Record);
    EXPECT_EQ(corners.element->type(), &TypeOf<Point>());
    EXPECT_EQ(crate.FindField("anchor")->kind->element->type(), &TypeOf<Point>());
    EXPECT_EQ(crate.FindField("target")->kind->type(), &TypeOf<Transform>());
}

TEST_F(TypeInfoTest, KindsReadAndWriteFieldsThroughTheirStructure) {
    auto go = GameObject::New("G");
    auto c = go->AddComponent<Crate>();
    const TypeInfo& crate = c->GetType();
    // Address() works from the start of the Crate, not from its engine base. FromObject makes that
    // adjustment from an engine object pointer, and every field access below has to go through
    // self.
    void* self = crate.FromObject(c.get());

    // The table's addresses hit the fields even though the engine base is not
    // at the object's start.
    *static_cast<int32_t*>(crate.FindField("weight")->Address(self)) = 12;
    EXPECT_EQ(c->Weight(), 12);

    const FieldInfo* flavor = crate.FindField("flavor");
    // 2 is the underlying value of Spicy, written without the caller knowing the enum type.
    flavor->kind->setInteger(flavor->Address(self), 2);
    EXPECT_EQ(c->flavor, Flavor::Spicy);

    const FieldInfo* corners = crate.FindField("corners");
    corners->kind->resize(corners->Address(self), 2);
    // The element address is taken after the resize, because growing a vector may move its
    // elements and leave older addresses dangling. Index 1 is the second of the two points.
    auto* second = static_cast<Point*>(corners->kind->at(corners->Address(self), 1));
    second->y = 5;
    EXPECT_EQ(c->corners.size(), 2u);
    EXPECT_EQ(c->corners[1].y, 5);

    const FieldInfo* anchor = crate.FindField("anchor");
    EXPECT_EQ(anchor->kind->get(anchor->Address(self)), nullptr);
    // With no type given, create falls back on the pointer's declared element type, as dynamicType
    // confirms below.
    anchor->kind->create(anchor->Address(self), nullptr);
    ASSERT_TRUE(c->anchor);
    EXPECT_EQ(anchor->kind->dynamicType(anchor->Address(self)), &TypeOf<Point>());

    const FieldInfo* target = crate.FindField("target");
    EXPECT_TRUE(target->kind->setObject(target->Address(self), go->transform()));
    EXPECT_TRUE(c->target == go->transform());
    // A refused assignment returns false and leaves the field as it was, so the transform set
    // before is still there afterwards.
    EXPECT_FALSE(target->kind->setObject(target->Address(self), go.get()));  // not a Transform
    EXPECT_TRUE(c->target == go->transform());
    EXPECT_EQ(target->kind->getObject(target->Address(self)), go->transform());
}

TEST_F(TypeInfoTest, InstantiateRunsTheSerializationHooksAndCopiesThroughTheAdjustedBase) {
    auto go = GameObject::New("G");
    auto c = go->AddComponent<Crate>();
    c->weight = 3;
    c->fragile = true;
    c->corners = {{1, 2}};
    c->anchor = std::make_shared<Point>(Point{4, 5});
    // Bit 40 lies outside 32 bits, so a copy made through a 32-bit integer would lose the value.
    c->serial = int64_t{1} << 40;
    c->enabled(false);
    // The write hook runs on the source and the read hook on the copy, once each. The registered
    // values travel in between, including enabled, which lives in the base part that does not
    // start at the object's address.
    auto copy = Object::Instantiate(c);
    EXPECT_EQ(c->beforeWrites, 1);
    EXPECT_EQ(copy->afterReads, 1);
    EXPECT_EQ(copy->Weight(), 3);
    EXPECT_TRUE(copy->fragile);
    ASSERT_EQ(copy->corners.size(), 1u);
    EXPECT_EQ(copy->corners[0].y, 2);
    ASSERT_TRUE(copy->anchor);
    // The pointed-to Point is cloned, not shared: the pointers differ while x is 4 in both, so
    // changing the copy's anchor leaves the original alone.
    EXPECT_NE(copy->anchor, c->anchor);
    EXPECT_EQ(copy->anchor->x, 4);
    EXPECT_EQ(copy->serial, int64_t{1} << 40);
    EXPECT_FALSE(copy->enabled());
}

} // namespace Testing::Registry
