/*
 * Holds the key names under which figure data is read into the records, plus a lookup of a bone by
 * name. The records nest: a figure lists material slots and bones, and each bone carries its drawn
 * parts and its ragdoll body.
 */
#include "platform/kits/figure/Figure.h"

namespace engine {

void FigurePart::reflect(RecordRegistry<FigurePart>& r) {
    r.field("mesh", &FigurePart::mesh)
        .field("position", &FigurePart::position)
        .field("rotation", &FigurePart::rotation)
        .field("scale", &FigurePart::scale)
        .field("material", &FigurePart::material);
}

void FigureBody::reflect(RecordRegistry<FigureBody>& r) {
    r.field("shape", &FigureBody::shape)
        .field("center", &FigureBody::center)
        .field("size", &FigureBody::size)
        .field("radius", &FigureBody::radius)
        .field("height", &FigureBody::height)
        .field("direction", &FigureBody::direction)
        .field("mass", &FigureBody::mass)
        .field("swing", &FigureBody::swing)
        .field("twist", &FigureBody::twist);
}

// The strings are the keys used in figure files, so renaming one breaks the existing data even
// though the code still compiles.
void FigureBone::reflect(RecordRegistry<FigureBone>& r) {
    r.field("name", &FigureBone::name)
        .field("parent", &FigureBone::parent)
        .field("position", &FigureBone::position)
        .field("parts", &FigureBone::parts)
        .field("body", &FigureBone::body)
        .field("head", &FigureBone::head);
}

void FigureMaterialSlot::reflect(RecordRegistry<FigureMaterialSlot>& r) {
    r.field("slot", &FigureMaterialSlot::slot).field("material", &FigureMaterialSlot::material);
}

void Figure::reflect(RecordRegistry<Figure>& r) {
    r.field("materials", &Figure::materials).field("bones", &Figure::bones);
}

// Compares names exactly, case included, and returns the first match. The pointer points into the
// bones vector, so it must not be kept across a change to that vector.
const FigureBone* Figure::find_bone(std::string_view bone) const {
    for (const FigureBone& b : bones)
        if (b.name == bone) return &b;
    return nullptr;
}

}  // namespace engine
